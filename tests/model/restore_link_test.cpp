// A restore and the application model: the model is marked while a restore is open, and only a
// job of the model's own, not that mark, keeps a restore that left rows from going on.
#include "freespace/CleanupModel.h"
#include "freespace/RestoreRun.h"
#include "model/Model.h"
#include "platform/KeepAwakeDouble.h"
#include "tests/support/TestHome.h"

#include <QTest>

namespace {

using Phase = RestoreRun::Phase;

// A row of an export whose folder does not exist: a pass over it writes nothing and leaves the
// row.
Cleanup::LedgerRow unwritable() {
    Cleanup::LedgerRow row;
    row.batch = "B1";
    row.time = "2026-12-16T10:00:00";
    row.status = Cleanup::Status::deleted;
    row.meta.path = "Lucru/Inbox/1.eml";
    row.meta.outlookID = "101";
    row.meta.account = "Lucru";
    return row;
}

bool finished(const RestoreRun& run) {
    return QTest::qWaitFor([&] { return run.phase() == Phase::finished; }, 60000);
}

class RestoreLink : public HomeTest {
protected:
    platform::KeepAwakeDouble awake;
};

TEST_F(RestoreLink, TheModelsOwnRestoreMarkDoesNotHoldBackAContinue) {
    Model model;
    RestoreRun& run = RestoreRun::shared();
    ASSERT_TRUE(run.start(testing_support::baseDir() + "/gone/E/", {unwritable()}));
    ASSERT_TRUE(finished(run));
    ASSERT_EQ(run.leftCount(), 1);
    EXPECT_TRUE(model.restoring());
    EXPECT_TRUE(model.isBusy());
    EXPECT_FALSE(model.busyBesidesRestore());

    run.continueRun();
    EXPECT_EQ(run.phase(), Phase::running);
    ASSERT_TRUE(finished(run));

    model.cleanup()->setBusy(true); // a free-space job of the model's own
    EXPECT_TRUE(model.busyBesidesRestore());
    run.continueRun();
    EXPECT_EQ(run.phase(), Phase::finished);
    model.cleanup()->setBusy(false);

    run.close();
    EXPECT_FALSE(model.restoring());
    EXPECT_FALSE(model.isBusy());
    EXPECT_EQ(awake.held(), 0);
}

} // namespace
