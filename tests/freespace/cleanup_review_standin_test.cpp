// The checks and the review of the free-space controller over an export that the real stand-in
// engine made and the program finished, with the stand-in answering every question.
#include "export/AddedExports.h"
#include "foundation/State.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "platform/OffMain.h"
#include "platform/RunningAppsDouble.h"
#include "tests/freespace/StandInExport.h"
#include "tests/support/EventWait.h"

#include <QFile>
#include <QTest>

namespace fx = mailbox_fixture;

namespace {

class ReviewStandIn : public StandInExport {
protected:
    void SetUp() override {
        StandInExport::SetUp();
        fx::account("work", "Lucru", "imap", "imap.example.org");
        apps.launch(platform::mailClientId);
    }
    platform::RunningAppsDouble apps;
};

TEST_F(ReviewStandIn, TheEligibleCountIsTheExportedMessagesStillInTheMailbox) {
    fx::message("work", "", "1.M1.h:2,S", fx::kSpring);
    const QString gone = fx::message("work", "", "2.M2.h:2,S", fx::kSpring);
    fx::message("work", "", "3.M3.h:2,S", fx::kSpring);
    fx::message("work", ".Projects", "4.M4.h:2,S", fx::kSpring);
    learnIds();
    const QString dest = exportFolders({"work/Inbox", "work/Projects"});
    ASSERT_FALSE(dest.isEmpty());
    ASSERT_EQ(AddedExports::add(dest, {}).kind, AddedExports::Result::Kind::added);
    ASSERT_TRUE(QFile::remove(gone)); // the user deleted it in the mail client

    const CleanupModel::AccountInfo info = CleanupModel::fetchAccountInfo();
    EXPECT_EQ(info.types, (CleanupModel::AccountMap{{"Lucru", "imap"}}));
    EXPECT_EQ(info.servers, (CleanupModel::AccountMap{{"Lucru", "imap.example.org"}}));

    ASSERT_TRUE(State::set("cleanupOn", "1"));
    CleanupModel model;
    model.loadSummary({});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model.summary() && !model.summaryBusy() && !model.presencePct(); }, 60000));
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.summary()->eligible.size(), 3);

    bool reviewed = false;
    model.review({}, [&] { reviewed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reviewed; }, 60000));
    EXPECT_EQ(model.stage(), CleanupModel::Stage::review);
    EXPECT_EQ(model.eligibleCount(), 3);
    EXPECT_EQ(model.chosenRoots(), QStringList{dest});
    EXPECT_EQ(model.accountTypesSeen(), info.types);
    EXPECT_EQ(model.accountServersSeen(), info.servers);
}

// Another task holding the engine (a second instance, a scheduled run) is not a mail client that
// could not tell its accounts.
TEST_F(ReviewStandIn, AnEngineBusyWithAnotherTaskIsToldAsSuch) {
    ASSERT_TRUE(State::set("cleanupOn", "1"));
    faults("account-types\trefuse\tbusy\n");
    CleanupModel model;
    bool reviewed = false;
    model.review({}, [&] { reviewed = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return !model.busy(); }, 60000));
    EXPECT_FALSE(reviewed);
    EXPECT_EQ(model.error(), AT("err.busy"));
    EXPECT_EQ(model.stage(), CleanupModel::Stage::pick);

    faults("account-types\trefuse\tnot-running\n");
    model.review({}, [&] { reviewed = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return !model.busy(); }, 60000));
    EXPECT_EQ(model.error(), AT("cl.err.outlook"));
}

} // namespace
