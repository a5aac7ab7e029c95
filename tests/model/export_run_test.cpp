// Running an export end to end: start, refusals, hand-off, cancel, disk guard, the mail
// client quitting, sleep and wake.
#include "foundation/ErrCode.h"
#include "tests/model/ExportRunFixture.h"

#include <QTest>

// Looks at the run twice: while the engine is working, when the record and the list must exist,
// and after finishing, when the record, the poll and the watchers must be gone.
TEST_F(ExportRun, StartsTheEngineAndHandsTheAnswerToFinishing) {
    Model model;
    choose(model);
    start(model);
    ASSERT_EQ(model.step(), Step::exporting);
    EXPECT_EQ(power.listeners(), 1); // the run's sleep watcher
    const auto running = PausedExport::load();
    ASSERT_TRUE(running.has_value());
    // A run in progress is marked by this phase. Records of paused runs carry none, as the cancel
    // test shows.
    EXPECT_EQ(running->phase, "running");
    EXPECT_EQ(running->name, "Dovane-Export_2026-12-16_0705");
    EXPECT_EQ(running->stagingRoot, Paths::staging() + running->name + "/");
    EXPECT_EQ(running->destPath, dest_.path);
    EXPECT_EQ(State::get("exportDestId"), "custom");
    EXPECT_EQ(State::get("exportDestTitle"), "Arhivă");
    const QString list = QString::fromUtf8(testing_support::readFile(Paths::spec()));
    // One chosen item gives one line with tabs between its fields, ending in the 3 messages that
    // the result reports again below.
    EXPECT_EQ(list, "E\t" + items_[0].fid + "\trecv\tLucru/Inbox\t3\n");
    EXPECT_EQ(awake.held(), 1);
    EXPECT_EQ(awake.reasons(), QStringList{"Export Dovane în curs"});

    // Finishing takes the run over and ends it; every keep-awake is ended by then.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model.step() != Step::exporting && awake.held() == 0; }, 30000));
    EXPECT_EQ(model.step(), Step::exportDone) << model.errorText().value_or("").toStdString();
    EXPECT_EQ(model.exportRun()->exportResult().files, 3);
    EXPECT_EQ(model.exportRun()->exportResult().scopeTotal, 3);
    EXPECT_EQ(model.exportRun()->exportResult().abortCode, 0);
    // A finished run leaves no record behind, so there is nothing to resume.
    EXPECT_FALSE(PausedExport::load().has_value());
    EXPECT_EQ(timers.running(), 0);  // the progress poll
    EXPECT_EQ(power.listeners(), 0); // the run's watchers are gone
}

TEST_F(ExportRun, ASpaceNoteThatBlocksStartsNothing) {
    // This is above the one billion bytes a start needs, so the refusal can only come from the
    // estimate of 40 to 50 billion set below.
    stagingFree(1'500'000'000);
    Model model;
    choose(model);
    model.setStep(Step::exportWhere);
    // Set beforehand to show that the refusal neither clears nor replaces a text already on the
    // screen.
    model.setErrorText(QString("kept"));
    ExportEstimate estimate;
    estimate.lo = 40'000'000'000;
    estimate.est = 50'000'000'000;
    estimate.count = 3;
    estimate.sure = true;
    model.exportRun()->setExportEstimate(estimate);
    // Makes sure the note really blocks; otherwise the checks after the start could hold for some
    // other reason.
    ASSERT_TRUE(model.exportRun()->spaceBlocks());
    start(model);
    // Refused without a word: the space note on the screen already says why.
    EXPECT_EQ(model.step(), Step::exportWhere);
    EXPECT_EQ(model.errorText(), QString("kept"));
    EXPECT_FALSE(PausedExport::load().has_value());
    EXPECT_FALSE(QFileInfo::exists(Paths::spec()));
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(ExportRun, FreeSpaceOfOneBillionBytesStartsAndOneLessRefuses) {
    // One byte below the limit. The limit itself, 1,000,000,000, is enough to start.
    stagingFree(999'999'999);
    Model model;
    choose(model);
    model.setStep(Step::exportWhere);
    start(model);
    EXPECT_EQ(model.step(), Step::exportWhere);
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains("DV-305")) << model.errorText()->toStdString();
    EXPECT_FALSE(PausedExport::load().has_value());
    EXPECT_EQ(awake.reasons().size(), 0);

    stagingFree(1'000'000'000);
    // The same model starts again, so this also shows that a successful start clears the DV-305
    // text of the refused one.
    start(model);
    EXPECT_EQ(model.step(), Step::exporting);
    EXPECT_FALSE(model.errorText().has_value());
    // Lets the run end before the model and the fixture's doubles are destroyed.
    ASSERT_TRUE(settle(model));
}

// The place's write test runs off the main thread: until it answers nothing starts, a second
// start is not a second run, and a start whose place was changed meanwhile is dropped.
TEST_F(ExportRun, AStartWaitsForTheWriteTestAndIsDroppedWhenThePlaceChanged) {
    Model model;
    choose(model);
    model.setStep(Step::exportWhere);
    // Called directly to look at the model between the request and the answer of the write test:
    // starting() is already true, but the step has not moved.
    model.exportRun()->runExport();
    EXPECT_TRUE(model.exportRun()->starting());
    EXPECT_EQ(model.step(), Step::exportWhere);
    model.exportRun()->runExport();
    Dest other = dest_;
    other.id = "other";
    other.path = testing_support::baseDir() + "/Other/";
    // The new place exists and has plenty of room, so the first start is dropped because the
    // choice changed and not because the new place is unfit.
    ASSERT_TRUE(QDir().mkpath(other.path));
    volumes.mount(other.path, {kPlenty, QStringLiteral("ext4")});
    model.exportRun()->setDests({dest_, other});
    model.exportRun()->setDestId(other.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.exportRun()->starting(); }));
    EXPECT_EQ(model.step(), Step::exportWhere);
    EXPECT_FALSE(PausedExport::load().has_value());

    // The dropped start must not block later ones: this one runs and records the new path.
    start(model);
    EXPECT_EQ(model.step(), Step::exporting);
    const auto record = PausedExport::load();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->destPath, other.path);
    ASSERT_TRUE(settle(model));
}

TEST_F(ExportRun, DestinationProblemsRefuseTheStart) {
    Model model;
    choose(model);
    model.setStep(Step::exportWhere);
    Dest unwritable = dest_;
    unwritable.path = testing_support::baseDir() + "/plain-file";
    // A plain file stands where a folder is expected, so nothing can be written inside it.
    testing_support::writeFile(unwritable.path, "x");
    model.exportRun()->setCustomDest(unwritable);
    model.exportRun()->setDests({unwritable});
    start(model);
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains("DV-314"));

    // The place is now writable but uses FAT, where a single file must stay below 4 GiB
    // (4,294,967,296 bytes). With zip on, the estimated 5,000,000,000 bytes would go into one
    // file, which gives DV-315 instead of DV-314.
    volumes.mount(dest_.path, {kPlenty, QStringLiteral("msdos")});
    model.exportRun()->setCustomDest(dest_);
    model.exportRun()->setDests({dest_});
    model.exportRun()->setUseZip(true);
    model.exportRun()->setExportEstimate(ExportEstimate{0, 5'000'000'000, 3, true});
    start(model);
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains("DV-315"));
    EXPECT_EQ(model.step(), Step::exportWhere);
    EXPECT_EQ(awake.reasons().size(), 0);
}

TEST_F(ExportRun, AStagingFolderReplacedByALinkRefusesTheStart) {
    const QString elsewhere = testing_support::baseDir() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir(Paths::staging()).removeRecursively());
    // The path ends in a slash, which is cut off so that the link itself gets the name of the
    // staging folder.
    ASSERT_TRUE(QFile::link(elsewhere, Paths::staging().chopped(1)));
    Model model;
    choose(model);
    model.setStep(Step::exportWhere);
    start(model);
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains(Paths::staging().chopped(1)));
    EXPECT_TRUE(model.errorText()->contains(ErrCode::exportFailure("exp.stagingLink")));
    EXPECT_EQ(model.step(), Step::exportWhere);
    // Nothing may have been written through the link, hidden files included.
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(State::get("pausedExport"), "");
    EXPECT_EQ(awake.reasons().size(), 0);
}

TEST_F(ExportRun, AStagingNameOfTheSameMinuteGetsANumber) {
    // The fixture's clock gives this very name, so the folder is already taken when the run picks
    // its own.
    QDir().mkpath(Paths::staging() + "Dovane-Export_2026-12-16_0705");
    Model model;
    choose(model);
    start(model);
    EXPECT_EQ(recordedRoot(), Paths::staging() + "Dovane-Export_2026-12-16_0705_2/");
    ASSERT_TRUE(settle(model));
}

TEST_F(ExportRun, CancelDiscardsANewRunAndPausesAResumedOne) {
    // The long delay keeps the engine busy, so that both runs are still going when they are
    // cancelled.
    faults("export\tdelay\t20000\n");
    Model model;
    choose(model);
    start(model);
    engineStarted();
    const QString root = recordedRoot();
    // Even with a message staged, a cancelled new run is thrown away. Only the resumed run below
    // keeps its files.
    stageOne(root);
    // The quarantine folder sits beside the staging root, not inside it, so removing the root
    // alone would leave it behind.
    QDir().mkpath(root.chopped(1) + ".quarantine.noindex/x");
    model.cancelRun();
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(model.step(), Step::exportPick);
    EXPECT_TRUE(gone(root));
    EXPECT_TRUE(gone(root.chopped(1) + ".quarantine.noindex"));
    EXPECT_EQ(State::get("pausedExport"), "");
    EXPECT_EQ(awake.held(), 0);

    PausedExport resumed;
    resumed.name = "Dovane-Export_2026-12-15_1000";
    resumed.stagingRoot = Paths::staging() + resumed.name + "/";
    resumed.destId = dest_.id;
    resumed.destPath = dest_.path;
    // The record says 0 although one message is staged next. The paused record later says 1, so
    // the count is taken from the staging folder and not carried over.
    resumed.n = 0;
    stageOne(resumed.stagingRoot);
    QFile::remove(Paths::runLock()); // the cancelled engine left its lock behind
    model.exportRun()->setResuming(true);
    // Skips the normal start and its checks, and continues in the staging folder named by the
    // record.
    model.exportRun()->launchExport(resumed, dest_, true);
    ASSERT_EQ(model.step(), Step::exporting);
    engineStarted();
    model.cancelRun();
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(model.step(), Step::exportPaused);
    ASSERT_TRUE(model.exportRun()->paused().has_value());
    EXPECT_EQ(model.exportRun()->paused()->reason, "cancel");
    EXPECT_EQ(model.exportRun()->paused()->n, 1);
    EXPECT_FALSE(model.exportRun()->paused()->phase.has_value());
    // The flag must not outlive the run, or the next new run would count as a resumed one.
    EXPECT_FALSE(model.exportRun()->resuming());
    EXPECT_TRUE(QFileInfo::exists(resumed.stagingRoot + "Lucru/Inbox/kept.eml"));
    EXPECT_EQ(PausedExport::load(), model.exportRun()->paused());
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(ExportRun, DiskGuardKeepsGoingAtTheReserveAndStopsOneByteBelow) {
    faults("export\tdelay\t20000\n");
    // Exactly the reserve the guard keeps free; the run may go on at this value.
    stagingFree(2'000'000'000);
    Model model;
    choose(model);
    start(model);
    engineStarted();
    // With something staged, the stop for the disk ends in a pause that keeps the file.
    stageOne(recordedRoot());
    timers.advance(500);
    // Timers and clock move separately: advancing the timers fires the poll, while advancing the
    // clock decides whether the poll may check the disk again.
    clock.advanceSecs(3);
    timers.advance(500);
    EXPECT_EQ(model.step(), Step::exporting);
    EXPECT_FALSE(engineEnded(200));

    stagingFree(1'999'999'999);
    clock.advanceMSecs(1000); // within the 2-second spacing: not checked yet
    timers.advance(500);
    EXPECT_FALSE(engineEnded(200));
    // Now 1000 + 1500 = 2500 ms have passed since the last check, more than the 2-second spacing,
    // so the next poll sees the missing byte.
    clock.advanceMSecs(1500);
    timers.advance(500);
    EXPECT_TRUE(engineEnded()); // stopped for the disk
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(model.step(), Step::exportPaused);
    ASSERT_TRUE(model.exportRun()->paused().has_value());
    EXPECT_EQ(model.exportRun()->paused()->reason, "disk");
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains("DV-306"));
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(ExportRun, ClientQuittingStopsTheEngineAndPausesTheRun) {
    faults("export\tdelay\t20000\n");
    Model model;
    choose(model);
    start(model);
    engineStarted();
    // This one message decides the outcome: the next test quits the client without it and the run
    // is discarded.
    stageOne(recordedRoot());
    clientFacts(false);
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(model.step(), Step::exportPaused);
    ASSERT_TRUE(model.exportRun()->paused().has_value());
    EXPECT_EQ(model.exportRun()->paused()->reason, "outlook");
    EXPECT_FALSE(model.errorText().has_value()); // kept paused without a text
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(ExportRun, ClientQuittingWithNothingStagedDiscardsAndTells) {
    faults("export\tdelay\t20000\n");
    Model model;
    choose(model);
    start(model);
    engineStarted();
    const QString root = recordedRoot();
    // No paused run remains to show what happened, so here the user must get an error text, unlike
    // in the test above.
    clientFacts(false);
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(model.step(), Step::exportPick);
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains("DV-102"));
    EXPECT_TRUE(gone(root));
}

TEST_F(ExportRun, SleepFreezesOnceAndWakeThawsAfterFiveSeconds) {
    // Long enough for the engine to be still at work when sleep comes, and short enough for it to
    // finish after the thaw.
    faults("export\tdelay\t1500\n");
    Model model;
    choose(model);
    start(model);
    engineStarted();
    power.sleep();
    EXPECT_TRUE(engineStopped(true));
    // A second sleep without a wake between must change nothing; a single wake still thaws the
    // engine.
    power.sleep();
    EXPECT_TRUE(engineStopped(true));
    power.wake();
    // One millisecond short of the five seconds, so the engine must still be frozen. The next step
    // reaches 5000.
    timers.advance(4999);
    EXPECT_TRUE(engineStopped(true));
    timers.advance(1);
    EXPECT_TRUE(engineStopped(false));
    // The thawed engine ends its run and finishing takes the three messages over.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model.step() != Step::exporting && awake.held() == 0; }, 30000));
    EXPECT_EQ(model.step(), Step::exportDone) << model.errorText().value_or("").toStdString();
    EXPECT_EQ(model.exportRun()->exportResult().files, 3);
}

TEST_F(ExportRun, EngineAnswersThatAreNotOkEndTheRunByWhatWasStaged) {
    struct Case {
        const char* answer;
        bool stage;
        const char* code; // in the error text
        Step step;
        const char* reason; // of the kept record; empty when discarded
    };
    // The same ERR answer pauses the run when a message is staged and discards it when none is. An
    // unreadable answer and an empty one both give DV-198. The last row starts with OK but still
    // ends paused, with the reason "outlook" and no error text.
    const Case cases[] = {
        {"ERR\\tautomation", true, "DV-1", Step::exportPaused, "error"},
        {"ERR\\tautomation", false, "DV-1", Step::exportPick, ""},
        {"garbled reply", true, "DV-198", Step::exportPaused, "error"},
        {"", false, "DV-198", Step::exportPick, ""},
        {"OK\\t1\\t0\\t0\\t3\\t0\\t1\\t0\\t0\\tsource\\t1", false, "", Step::exportPaused,
         "outlook"},
    };
    for (const Case& c : cases) {
        // Real tabs separate the fields of the fault line, so the tabs within an answer are
        // written as a backslash and a t.
        faults(QByteArray("export\tanswer\t") + c.answer + "\n");
        // Each row begins without a lock file from the engine of the row before.
        QFile::remove(Paths::runLock());
        Model model;
        choose(model);
        start(model);
        const QString root = recordedRoot();
        if (c.stage) stageOne(root);
        ASSERT_TRUE(settle(model)) << c.answer;
        EXPECT_EQ(model.step(), c.step) << c.answer;
        if (*c.code) {
            ASSERT_TRUE(model.errorText().has_value()) << c.answer;
            EXPECT_TRUE(model.errorText()->contains(c.code)) << c.answer;
        } else {
            EXPECT_FALSE(model.errorText().has_value()) << c.answer;
        }
        // A reason means the record was kept. Without one, both the record and the staging folder
        // must be gone.
        if (*c.reason) {
            ASSERT_TRUE(model.exportRun()->paused().has_value()) << c.answer;
            EXPECT_EQ(model.exportRun()->paused()->reason, QString(c.reason)) << c.answer;
        } else {
            EXPECT_FALSE(model.exportRun()->paused().has_value()) << c.answer;
            EXPECT_TRUE(gone(root)) << c.answer;
        }
        EXPECT_EQ(awake.held(), 0) << c.answer;
        // Paused rows keep their folder, so staging is emptied and created again to give the next
        // row a clean start.
        QDir(Paths::staging()).removeRecursively();
        Paths::ensureStaging();
    }
}

TEST_F(ExportRun, ByLabelListsTheAccountsThenTheChosenLabels) {
    Model model;
    choose(model);
    model.exportRun()->setExportMode(1);
    // The tab in this name must become a space in the list, where tabs separate the fields.
    CatItem taxes{"Taxe\t2025", true, true};
    // The last value marks a label as chosen. This one is not, so it must not appear in the list,
    // while the other two keep their order.
    CatItem other{"Altele", false, false};
    CatItem trips{"Călătorii", false, true};
    model.exportRun()->setCatItems({taxes, other, trips});
    start(model);
    ASSERT_EQ(model.step(), Step::exporting);
    EXPECT_EQ(QString::fromUtf8(testing_support::readFile(Paths::spec())),
              "A\tLucru\nC\tTaxe 2025\nC\tCălătorii\n");
    const auto running = PausedExport::load();
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->byCat);
    // A run by label records no folder ids; byCat tells it apart from a run by folder.
    EXPECT_TRUE(running->exportedFids.isEmpty());
    ASSERT_TRUE(settle(model));
}
