#pragma once
#include "platform/Injectable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace platform {

struct ServiceManagerAnswer {
    int status = -1;   // the tool's exit status; -1 when the manager could not be asked at all
    QByteArray output; // what "print" shows; empty for the other requests
};

// The per-user service manager that runs the launch agent, asked in launchctl's words:
//   "bootstrap" "gui/UID" PLIST      loads the agent described by the property list
//   "bootout"   "gui/UID/LABEL"      unloads it
//   "print"     "gui/UID/LABEL"      describes it; status 0 only while it is loaded
// A last start that could not spawn the program shows "spawn failed" in the description.
class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    virtual ServiceManagerAnswer launchctl(const QStringList& arguments) = 0;
};

// The Linux form: each agent becomes a systemd user timer plus service, generated from its
// property list into the user's unit folder and driven through "systemctl --user".
class SystemdServiceManager final : public ServiceManager {
public:
    // Defaults: the unit folder under the real home (or XDG_CONFIG_HOME), /usr/bin/systemctl.
    // A systemctl run that takes longer than `limit` is killed and counts as failed.
    SystemdServiceManager() = default;
    SystemdServiceManager(QString unitFolder, QString systemctl,
                          std::chrono::milliseconds limit = std::chrono::seconds(30));

    ServiceManagerAnswer launchctl(const QStringList& arguments) override;

private:
    QString unitFolder() const;
    int systemctl(const QStringList& arguments, QByteArray* output = nullptr) const;
    ServiceManagerAnswer bootstrap(const QString& plistPath);
    ServiceManagerAnswer bootout(const QString& label);
    ServiceManagerAnswer print(const QString& target, const QString& label);
    void removeUnits(const QString& label);

    QString unitFolder_;
    QString systemctl_;
    std::chrono::milliseconds limit_ = std::chrono::seconds(30);
};

using ServiceManagerSeam = Injectable<ServiceManager, SystemdServiceManager>;
inline ServiceManager& serviceManager() {
    return ServiceManagerSeam::get();
}

} // namespace platform
