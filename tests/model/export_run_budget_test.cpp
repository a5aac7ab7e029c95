// The save budget of the mail client's own save method. The method is read once per process,
// so these runs have a binary of their own.
#include "tests/model/ExportRunFixture.h"

#include <QTest>

namespace {

class ExportRunBudget : public ExportRun {
protected:
    void SetUp() override {
        ExportRun::SetUp();
        qputenv("DOVANE_EXPORT", "save");
        State::set("outlookLaunch", "1700000000");
    }
    void TearDown() override {
        qunsetenv("DOVANE_EXPORT");
        ExportRun::TearDown();
    }
};

} // namespace

TEST_F(ExportRunBudget, NineHundredUsedStartsAndNineHundredOneRefuses) {
    struct Case {
        int used;
        bool starts;
    };
    for (const Case& c : {Case{900, true}, Case{901, false}}) {
        State::set("outlookSaves", QString::number(c.used));
        Model model;
        choose(model);
        model.setStep(Step::exportWhere);
        start(model);
        ASSERT_EQ(model.step() == Step::exporting, c.starts) << c.used;
        if (c.starts) {
            // The run ends through finishing; every keep-awake is ended by then.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return model.step() != Step::exporting && awake.held() == 0; }, 30000));
            // The three messages were saved through the client and count against its launch.
            EXPECT_EQ(State::get("outlookSaves"), "903");
            EXPECT_EQ(model.exportRun()->exportResult().files, 3);
        } else {
            ASSERT_TRUE(model.errorText().has_value());
            EXPECT_TRUE(model.errorText()->contains("DV-311"));
            EXPECT_EQ(model.step(), Step::exportWhere);
            EXPECT_EQ(awake.held(), 0);
        }
    }
}

TEST_F(ExportRunBudget, AClientRefusingSavesPausesTheRunAndUsesUpItsLaunch) {
    State::set("outlookSaves", "0");
    for (const char* name : {"4.M4.h:2,", "5.M5.h:2,", "6.M6.h:2,"})
        fx::message("work", "", name, kSpring);
    faults("export\trefuse-saves-after\t1\n"); // one saved, then three refusals in a row
    Model model;
    choose(model);
    start(model);
    ASSERT_TRUE(settle(model));
    EXPECT_EQ(model.step(), Step::exportPaused);
    ASSERT_TRUE(model.exportRun()->paused().has_value());
    EXPECT_EQ(model.exportRun()->paused()->blocked, true);
    EXPECT_EQ(model.exportRun()->paused()->n, 1);
    EXPECT_FALSE(model.exportRun()->paused()->reason.has_value());
    EXPECT_FALSE(model.exportRun()->paused()->phase.has_value());
    EXPECT_EQ(model.exportRun()->paused()->outlookLaunch, 1'700'000'000);
    EXPECT_EQ(State::get("outlookSaves"), "1000");
    EXPECT_EQ(PausedExport::load(), model.exportRun()->paused());
    EXPECT_EQ(awake.held(), 0);
}
