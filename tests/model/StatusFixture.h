#pragma once
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/AccessibilityDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/OffMain.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <functional>

// A model over an empty support folder, with the desktop, the service manager, time and timers
// replaced; notifications go to a file the test reads.
class StatusTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DOVANE_NOTIFY_LOG", QFile::encodeName(notifyLog()));
    }
    void TearDown() override {
        // A check still running off the main thread would reach the test's doubles after they
        // are gone.
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
        qunsetenv("DOVANE_NOTIFY_LOG");
    }

    static QString notifyLog() { return testing_support::baseDir() + "/notify.log"; }
    static QStringList notifications() {
        QFile file(notifyLog());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Appends a raw history line, as the engine or the headless run would.
    static void historyLine(const QStringList& fields) {
        Paths::ensure();
        QFile file(Paths::history());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write((fields.join('\t') + '\n').toUtf8());
    }
    static void exportEvent(const QString& ts, const QString& type, const QString& count,
                            const QString& root, const QString& accounts = {}) {
        historyLine({ts, type, count, "Documents", root, accounts});
    }

    // Sets a file's modification time, so the disk stamp changes however fast the test runs.
    static void touch(const QString& path, int secondsAhead) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead),
                         QFileDevice::FileModificationTime);
    }

    // An export folder with a manifest of `rows` and `messages` message files.
    static QString exportFolder(const QString& name, int messages, int rows) {
        const QString root = testing_support::baseDir() + "/exports/" + name + "/";
        QByteArray manifest = "path,bytes,sha256,message_id\n";
        for (int i = 0; i < rows; ++i)
            manifest += "\"Work/Inbox/" + QByteArray::number(i) + ".eml\",1,h,<m>\n";
        testing_support::writeFile(root + "MANIFEST.csv", manifest);
        for (int i = 0; i < messages; ++i)
            testing_support::writeFile(root + "Work/Inbox/" + QString::number(i) + ".eml", "x");
        return root;
    }

    // Lets queued results of background checks arrive; bounded so a lost one fails the test.
    static bool waitFor(const std::function<bool()>& done) {
        return testing_support::waitUntil(done);
    }

    // A whole status refresh, its background part (the agent, added folders) included.
    static bool refresh(Model& model) {
        model.health()->refreshStatus();
        return waitFor([&] { return !model.health()->statusRefreshing(); });
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    TimersDouble timers;
    platform::HomeFolderDouble home{testing_support::baseDir() + "/realhome"};
    platform::ServiceManagerDouble services;
    platform::NotificationsDouble desktop;
    platform::AccessibilityDouble accessibility;
};
