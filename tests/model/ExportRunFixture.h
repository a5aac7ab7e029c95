#pragma once
// A model that runs exports with the real stand-in engine over a mailbox the test builds, with
// faked free space, mail-client facts and sleep events.
#include "engine/Awake.h"
#include "engine/RunLock.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/AccessibilityDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "platform/MailClientFacts.h"
#include "platform/NotificationsDouble.h"
#include "platform/PowerEventsDouble.h"
#include "platform/RunningApps.h"
#include "platform/VolumeFactsDouble.h"
#include "standin/Mailbox.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

namespace fx = mailbox_fixture;

using mailbox_fixture::kSpring;
inline constexpr qint64 kPlenty = 50'000'000'000;

class ExportRun : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qunsetenv("DOVANE_FAULTS");
        qunsetenv("DOVANE_EXPORT");
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::account("work", "Lucru", "exchange");
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        fx::message("work", "", "3.M3.h:2,", kSpring.addYears(1));
        clientFacts(true);
        Paths::ensure();
        Paths::ensureStaging();
        dest_.id = "custom";
        dest_.title = "Arhivă";
        dest_.path = testing_support::baseDir() + "/Dest/";
        QDir().mkpath(dest_.path);
        volumes.mount(Paths::staging(), {kPlenty, QStringLiteral("ext4")});
        volumes.mount(dest_.path, {kPlenty, QStringLiteral("ext4")});
        apps = std::make_unique<platform::MailClientApps>(fx::root());
        platform::RunningAppsSeam::set(apps.get());
        Mailbox box(fx::root());
        box.save();
        for (const Mailbox::Folder& f : box.folders()) {
            ExportItem item;
            item.id = "XF" + f.id;
            item.acc = "Lucru";
            item.fid = f.id;
            item.kind = "recv";
            item.rel = "Lucru/" + f.pathText();
            item.count = int(box.messagesIn(f.id).size());
            item.selected = f.pathText() == "Inbox";
            items_.append(item);
        }
    }
    void TearDown() override {
        platform::RunningAppsSeam::set(nullptr);
        qunsetenv("DOVANE_FAULTS");
    }

    static void clientFacts(bool running) {
        platform::MailClientFacts facts;
        facts.running = running;
        facts.launchedAt = 1'700'000'000;
        testing_support::writeFile(fx::root() + u'/' + platform::MailClientFacts::fileName(),
                                   facts.serialize());
    }
    static void faults(const QByteArray& lines) { qputenv("DOVANE_FAULTS", lines); }
    void stagingFree(qint64 bytes) { volumes.mount(Paths::staging(), {bytes, "ext4"}); }

    void choose(Model& model) {
        model.exportRun()->setExportItems(items_);
        model.exportRun()->setCustomDest(dest_);
        model.exportRun()->setDests({dest_});
        model.exportRun()->setDestId(dest_.id);
        // The space note of a chosen place waits for its volume's facts, and the start for a look
        // at its folder, both off the main thread.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return model.exportRun()->destSpaceKnown() && !model.exportRun()->destsProbing();
        }));
    }
    // Starts the export of the current choice, as a user can once the place's space is known,
    // and waits for its destination's write test.
    static void start(Model& model) {
        ExportRunFlow& run = *model.exportRun();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !run.selectedDest() || (run.destSpaceKnown() && !run.destsProbing()); }));
        run.runExport();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !run.starting(); }));
    }
    // Waits until the run has left the exporting step, or the hand-off has recorded it.
    static bool settle(Model& model) {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            testing_support::runEventsFor(20);
            const auto record = PausedExport::load();
            const bool handedOff = record && record->phase == QLatin1String("finalizing");
            if (model.step() != Step::exporting || handedOff) return true;
        }
        return false;
    }
    // The staging root of the run now recorded.
    static QString recordedRoot() {
        const auto record = PausedExport::load();
        return record ? record->stagingRoot : QString();
    }
    static void stageOne(const QString& root) {
        QDir().mkpath(root + "Lucru/Inbox");
        testing_support::writeFile(root + "Lucru/Inbox/kept.eml", "Subject: x\r\n\r\nbody\r\n");
    }
    // The engine has taken its lock: it runs, so signals reach it.
    static void engineStarted() {
        ASSERT_TRUE(
            testing_support::waitUntil([] { return QFileInfo::exists(Paths::runLock()); }, 10000));
        // The lock can come before the starting thread has recorded the child.
        testing_support::runEventsFor(100);
    }
    // Whether the running engine process (its pid from run.lock) is stopped by a signal, as the
    // system reports it, waiting up to a second for it to become `stopped`.
    static bool engineStopped(bool stopped) {
        return engineState([stopped](char state) { return (state == 'T') == stopped; });
    }
    // Whether the engine process has ended (gone, or dead and not yet reaped) within `waitMs`.
    static bool engineEnded(int waitMs = 1000) {
        return engineState([](char state) { return state == 0 || state == 'Z'; }, waitMs);
    }
    // Waits up to `waitMs` for the engine process's state letter (0 once it is gone) to pass.
    static bool engineState(const std::function<bool(char)>& wanted, int waitMs = 1000) {
        const auto fields = RunLock::fields(Paths::runLock());
        const auto pid = fields ? RunLock::pid(fields->value(0)) : std::nullopt;
        if (!pid) return false;
        const QString stat = QStringLiteral("/proc/%1/stat").arg(*pid);
        QDeadlineTimer deadline(waitMs);
        while (true) {
            QFile file(stat);
            const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            // The state follows the command name, which ends with the last ")".
            const qsizetype end = text.lastIndexOf(')');
            const char state = end >= 0 && end + 2 < text.size() ? text.at(end + 2) : 0;
            if (wanted(state)) return true;
            if (deadline.hasExpired()) return false;
            QThread::msleep(10);
        }
    }
    static bool gone(const QString& path) {
        return testing_support::waitUntil([&] { return !QFileInfo::exists(path); }, 10000);
    }

    QList<ExportItem> items_;
    Dest dest_;
    TimersDouble timers;
    FakeClock clock{QDateTime(QDate(2026, 12, 16), QTime(7, 5))};
    platform::NotificationsDouble notifications;
    platform::AccessibilityDouble accessibility;
    platform::VolumeFactsDouble volumes;
    platform::KeepAwakeDouble awake;
    platform::PowerEventsDouble power;
    std::unique_ptr<platform::MailClientApps> apps;
};
