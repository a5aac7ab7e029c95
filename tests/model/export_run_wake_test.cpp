// A wake that finds too little free space or the mail client gone ends the run.
#include "tests/model/ExportRunFixture.h"

TEST_F(ExportRun, WakeWithLowDiskOrTheClientGoneEndsTheRun) {
    struct Case {
        bool clientRuns;
        qint64 free;
        const char* reason;
    };
    for (const Case& c : {Case{true, 1'999'999'999, "disk"}, Case{false, kPlenty, "outlook"}}) {
        faults("export\tdelay\t20000\n");
        QFile::remove(Paths::runLock()); // a stopped engine leaves its lock behind
        stagingFree(kPlenty);
        Model model;
        choose(model);
        start(model);
        engineStarted();
        stageOne(recordedRoot());
        ASSERT_EQ(model.step(), Step::exporting) << c.reason;
        power.sleep();
        ASSERT_TRUE(engineStopped(true)) << c.reason;
        stagingFree(c.free);
        if (!c.clientRuns) {
            // The quit arrives while asleep; the wake check finds the client gone.
            platform::RunningAppsSeam::set(nullptr);
            clientFacts(false);
            apps = std::make_unique<platform::MailClientApps>(fx::root());
            platform::RunningAppsSeam::set(apps.get());
        }
        power.wake();
        EXPECT_TRUE(engineStopped(true)) << c.reason;
        timers.advance(5000);
        EXPECT_TRUE(engineEnded()) << c.reason; // stopped for the disk or the client
        ASSERT_TRUE(settle(model)) << c.reason;
        ASSERT_TRUE(model.exportRun()->paused().has_value()) << c.reason;
        EXPECT_EQ(model.exportRun()->paused()->reason, c.reason);
        EXPECT_EQ(awake.held(), 0) << c.reason;
        QDir(Paths::staging()).removeRecursively();
        Paths::ensureStaging();
    }
}
