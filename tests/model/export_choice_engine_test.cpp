// The export choice against the real stand-in engine. The stand-in has no year counts or
// estimates of its own here: its fault injection answers for it, and the test writes the
// engine's years.tsv while the run is held back by a delay.
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class ExportChoiceEngine : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qunsetenv("DOVANE_NOTIFY_LOG");
    }
    void TearDown() override { qunsetenv("DOVANE_FAULTS"); }

    static void faults(const QByteArray& lines) { qputenv("DOVANE_FAULTS", lines); }

    static void offer(Model& model) {
        QList<ExportItem> items;
        for (const char* fid : {"7", "8"}) {
            ExportItem item;
            item.id = QStringLiteral("XF") + fid;
            item.acc = "Work";
            item.fid = fid;
            item.kind = "recv";
            item.rel = QStringLiteral("Work/Folder ") + fid;
            item.count = 10;
            item.selected = true;
            items.append(item);
        }
        model.exportRun()->setExportItems(items);
        model.exportRun()->setActiveExportAcc("Work");
    }

    // Lets the event loop deliver engine answers; bounded so a lost answer fails the test.
    static bool waitFor(const std::function<bool()>& done, int ms = 30000) {
        return testing_support::waitUntil(done, ms);
    }

    FakeClock clock;
    TimersDouble timers;
    platform::HomeFolderDouble home_{baseDir() + "/home"};
    platform::VolumeFactsDouble space_;
};

} // namespace

TEST_F(ExportChoiceEngine, EnteringTheChoiceCountsTheYearsOfTheFolders) {
    faults("years\tdelay\t1500\nyears\tanswer\tOK");
    // A file left by an earlier run must not bring its counts back.
    writeFile(Paths::yearsOut(), "Y\t8\t1999\t4\nD\t8\n");
    Model model;
    offer(model);
    model.setStep(Step::exportPick);
    ASSERT_TRUE(model.exportRun()->yearsReading());
    EXPECT_FALSE(QFile::exists(Paths::yearsOut()));
    EXPECT_EQ(readFile(Paths::yearsSpec()), "7\trecv\tWork/Folder 7\n8\trecv\tWork/Folder 8\n");
    writeFile(Paths::yearsOut(), "Y\t7\t2020\t6\nY\t7\t2021\t4\nD\t7\nY\t8\t2021\t1\n");

    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->yearsReading(); }));
    EXPECT_FALSE(model.exportRun()->yearsFailed());
    EXPECT_EQ(model.exportRun()->yearData().keys(), QStringList{"XF7"}); // 8 never finished
    EXPECT_EQ(model.exportRun()->exportYearChoices().first(), 2026); // not every folder is counted
    model.exportRun()->setExportFrom(2021);
    EXPECT_EQ(model.exportRun()->exportShown(model.exportRun()->exportItems()[0]), 4);
    EXPECT_EQ(model.exportRun()->exportShown(model.exportRun()->exportItems()[1]), std::nullopt);
}

TEST_F(ExportChoiceEngine, LeavingTheChoiceCancelsAndTheLateAnswerChangesNothing) {
    // The engine ignores the cancel and fails later: that answer must not count.
    faults("years\tdelay\t1500\nyears\tignore-sigterm\t1\nyears\tanswer\tERR\\tother");
    Model model;
    offer(model);
    QSignalSpy counts(model.exportRun(), &ExportRunFlow::yearsReadingChanged);
    model.setStep(Step::exportPick);
    ASSERT_TRUE(model.exportRun()->yearsReading());
    writeFile(Paths::yearsOut(), "Y\t7\t2020\t6\nD\t7\n");
    model.setStep(Step::home);
    EXPECT_EQ(counts.count(), 2); // started, then stopped
    EXPECT_FALSE(model.exportRun()->yearsReading());
    EXPECT_EQ(model.exportRun()->yearData().keys(), QStringList{"XF7"}); // finished so far: kept

    // The stale answer arrives once the engine lets go of its lock.
    ASSERT_TRUE(waitFor([] { return !QFile::exists(Paths::runLock()); }, 20000));
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(model.exportRun()->yearsFailed());
    EXPECT_FALSE(model.exportRun()->yearsReading());

    // Back on the choice only the missing folder is counted.
    faults("years\tanswer\tERR\\tother");
    model.setStep(Step::exportPick);
    EXPECT_EQ(readFile(Paths::yearsSpec()), "8\trecv\tWork/Folder 8\n");
    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->yearsReading(); }));
    EXPECT_TRUE(model.exportRun()->yearsFailed()); // a current failure does count
    EXPECT_EQ(model.exportRun()->yearData().keys(), QStringList{"XF7"});
}

TEST_F(ExportChoiceEngine, TheEstimateLeadsToTheDestinationStep) {
    faults("estimate\tanswer\tOK\\t400000000\\t600000000\\t20\\t1");
    space_.mount(baseDir(), {100'000'000'000});
    Model model;
    offer(model);
    model.exportRun()->setYearData({{"XF7", {}}, {"XF8", {}}}); // nothing to count on the choice
    model.setStep(Step::exportPick);
    model.exportRun()->checkExportSpace();
    EXPECT_EQ(model.step(), Step::working);
    EXPECT_TRUE(model.exportRun()->estimating());
    EXPECT_EQ(readFile(Paths::spec()),
              "E\t7\trecv\tWork/Folder 7\t10\nE\t8\trecv\tWork/Folder 8\t10\n");
    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->estimating(); }));
    EXPECT_EQ(model.step(), Step::exportWhere);
    EXPECT_EQ(model.exportRun()->exportEstimate(),
              (ExportEstimate{400'000'000, 600'000'000, 20, true}));
    EXPECT_EQ(timers.running(), 0);
}

TEST_F(ExportChoiceEngine, AnEstimateThatCannotFitHereGoesBackWithDV307) {
    faults("estimate\tanswer\tOK\\t400000000\\t600000000\\t20\\t1");
    space_.mount(baseDir(), {2'100'000'000});
    Model model;
    offer(model);
    model.exportRun()->setYearData({{"XF7", {}}, {"XF8", {}}});
    model.setStep(Step::exportPick);
    model.exportRun()->checkExportSpace();
    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->estimating(); }));
    EXPECT_EQ(model.step(), Step::exportPick);
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->endsWith("(error code: DV-307)"));
}

TEST_F(ExportChoiceEngine, TheEstimateCancelsARunningCountAndCanBeCancelled) {
    faults("years\tdelay\t60000\nestimate\tdelay\t60000");
    Model model;
    offer(model);
    QSignalSpy counts(model.exportRun(), &ExportRunFlow::yearsReadingChanged);
    model.setStep(Step::exportPick);
    ASSERT_TRUE(model.exportRun()->yearsReading());
    model.exportRun()->checkExportSpace();
    EXPECT_FALSE(model.exportRun()->yearsReading());
    EXPECT_EQ(counts.count(), 2); // the count was stopped
    ASSERT_TRUE(model.exportRun()->estimating());
    // Wait until the estimate holds the engine lock, then stop it from the working screen.
    ASSERT_TRUE(waitFor([] { return QFile::exists(Paths::runLock()); }));
    model.cancelRun();
    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->estimating(); }));
    EXPECT_EQ(model.step(), Step::exportPick);
    EXPECT_EQ(model.exportRun()->exportEstimate(), std::nullopt);
    // Back on the choice the missing counts start again; leaving stops them for good.
    EXPECT_TRUE(model.exportRun()->yearsReading());
    EXPECT_EQ(counts.count(), 3); // and a new one started
    model.setStep(Step::home);
    waitFor([] { return false; }, 300); // the stopped engine is reaped before the next test
}

TEST_F(ExportChoiceEngine, ACategoriesRefusalShowsItsError) {
    faults("categories\trefuse\tautomation");
    Model model;
    model.exportRun()->setCatItems({{"Red", false, true}});
    model.exportRun()->loadCategories();
    EXPECT_TRUE(model.exportRun()->catsLoading());
    model.exportRun()->loadCategories(); // already loading: nothing more
    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->catsLoading(); }));
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_EQ(model.exportRun()->catItems().size(), 1);
}
