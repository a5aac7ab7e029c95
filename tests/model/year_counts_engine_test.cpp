// Year counts end to end: the model starts the real stand-in engine's "years" mode over a real
// mailbox and merges the file it writes.
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/AccessibilityDouble.h"
#include "platform/NotificationsDouble.h"
#include "standin/Mailbox.h"
#include "tests/model/MailboxItems.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>

namespace fx = mailbox_fixture;

namespace {

using fx::kSpring;

class YearCountsEngine : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qunsetenv("DOVANE_FAULTS");
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::account("work", "Lucru", "exchange");
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        fx::message("work", "", "3.M3.h:2,", kSpring.addYears(1));
        fx::message("work", ".Projects", "4.M4.h:2,", QDateTime::fromSecsSinceEpoch(0));
        Mailbox box(fx::root());
        box.save();
        for (const Mailbox::Folder& f : box.folders()) {
            const ExportItem item = exportItemOf(f, "Lucru");
            items_.append(item);
            ids_[f.pathText()] = item.id;
        }
    }

    // Counts the folders of the account on screen, as entering the export choice does.
    void count(Model& model) {
        model.exportRun()->setExportItems(items_);
        model.exportRun()->setActiveExportAcc("Lucru");
        model.setStep(Step::exportPick);
        testing_support::waitUntil([&] { return !model.exportRun()->yearsReading(); });
        ASSERT_FALSE(model.exportRun()->yearsReading());
    }

    QList<ExportItem> items_;
    QHash<QString, QString> ids_; // the choice's item ids by folder path
    TimersDouble timers;
    platform::NotificationsDouble notifications;
    platform::AccessibilityDouble accessibility;
};

} // namespace

TEST_F(YearCountsEngine, EveryFolderOfTheAccountGetsItsCounts) {
    Model model;
    count(model);
    EXPECT_FALSE(model.exportRun()->yearsFailed());
    ASSERT_EQ(model.exportRun()->yearData().size(), items_.size());
    YearCounts inbox;
    inbox.byYear = {{2023, 1}, {2024, 2}};
    EXPECT_EQ(model.exportRun()->yearData().value(ids_["Inbox"]), inbox);
    YearCounts projects;
    projects.undated = 1;
    EXPECT_EQ(model.exportRun()->yearData().value(ids_["Projects"]), projects);
    EXPECT_EQ(model.exportRun()->yearData().value(ids_["Sent Items"]), YearCounts{});
}

TEST_F(YearCountsEngine, LinesWithoutDoneOrWithCarriageReturnsCountNothing) {
    for (const char* fault : {"years\tyears-no-done\t1", "years\tyears-crlf\t1"}) {
        qputenv("DOVANE_FAULTS", fault);
        Model model;
        count(model);
        EXPECT_FALSE(model.exportRun()->yearsFailed()) << fault;
        for (const ExportItem& item : items_) // a "D" line's id keeps its CR and matches none
            EXPECT_FALSE(model.exportRun()->yearData().contains(item.id)) << fault;
    }
}
