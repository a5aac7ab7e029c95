#pragma once
#include "platform/Injectable.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QFileSystemWatcher;

namespace platform {

// The bundle identifier under which the mail client runs.
inline const QString mailClientId = QStringLiteral("com.microsoft.Outlook");

struct RunningApp {
    QString bundleId;
    std::optional<double> launched; // seconds since 1970; none when the system gives no date
};

// Running applications, where they lie, whether we may automate them, and their exit.
// `terminated` arrives on the main thread.
class RunningApps : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The running applications with that bundle identifier.
    virtual QList<RunningApp> running(const QString& bundleId) const = 0;
    // Where the application with that bundle identifier lies; empty when unknown.
    virtual QString location(const QString& bundleId) const = 0;
    // What asking for permission to automate the application, without ever prompting the user,
    // answers: 0 allowed, -1743 refused, -1744 not asked yet, -600 not running, others unknown.
    virtual int automationStatus(const QString& bundleId) const = 0;

    static constexpr int permitted = 0;
    static constexpr int notPermitted = -1743;
    static constexpr int wouldAskUser = -1744;
    static constexpr int notRunning = -600;

signals:
    void terminated(const QString& bundleId);
};

// The simulated mail client: its facts file in the mailbox root (MailClientFacts). A change of
// the file that ends the client's run (running goes to "0", or the launch time changes) is its
// termination.
class MailClientApps final : public RunningApps {
    Q_OBJECT
public:
    // `root`: the mailbox root; empty for DOVANE_MAILBOX, else "Mailbox" in the base folder.
    explicit MailClientApps(const QString& root = {});

    QList<RunningApp> running(const QString& bundleId) const override;
    QString location(const QString& bundleId) const override;
    int automationStatus(const QString& bundleId) const override;

private:
    void factsChanged();

    QString root_;
    QFileSystemWatcher* watcher_;
    bool wasRunning_ = false;
    qint64 launchedAt_ = 0;
};

using RunningAppsSeam = Injectable<RunningApps, MailClientApps>;
inline RunningApps& runningApps() {
    return RunningAppsSeam::get();
}

} // namespace platform
