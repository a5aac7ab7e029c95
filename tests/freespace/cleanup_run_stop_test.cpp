// A removal run stopped while a batch is under way, and its controller destroyed before the run
// ends, as quitting does: the batch under way finishes, no further batch starts, and the work
// touches nothing of the controller once it is gone (this also runs in the sanitized build).
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupWal.h"
#include "platform/AlertsDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "tests/freespace/ControllerFixture.h"
#include "tests/support/EventWait.h"

namespace {

class RunStop : public ControllerTest {
protected:
    // An export of `count` messages, reviewed and confirmed: its removal run is under way.
    QString runStarted(int count) {
        makeExport("A", 1000, count);
        const QString root = exportRoot("A");
        model->reviewPlanned(
            Cleanup::planAll({root}, {false, false, 0}, QDateTime::currentDateTime(), true), work,
            {});
        alerts.script = {{1, {}}};
        model->confirmAndRun();
        EXPECT_EQ(model->stage(), CleanupModel::Stage::running);
        return root;
    }

    static int begun(const QString& root) {
        return testing_support::readFile(root + Cleanup::walFile).count("\"begin\",");
    }

    platform::AlertsDouble alerts;
    platform::KeepAwakeDouble awake;
};

TEST_F(RunStop, StoppedMidBatchWithItsControllerGoneTheRunStartsNoFurtherBatch) {
    mail->hold(1);                       // the run's gateway waits at its first existence question
    const QString root = runStarted(60); // three batches of 25, 25 and 10
    ASSERT_TRUE(testing_support::waitUntil([&] { return mail->reached(); }, 60000));
    model->stop();
    model.reset(); // the controller goes while its run is in the middle of a batch
    mail->open();
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));

    // The batch under way was finished and recorded; nothing after it was asked or written.
    EXPECT_EQ(mail->questionsOf(1), 1);
    EXPECT_EQ(begun(root), 1);
    EXPECT_TRUE(Cleanup::WAL::unfinished(root).isEmpty());
    int deleted = 0;
    for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root))
        deleted += row.status == Cleanup::Status::deleted ? 1 : 0;
    EXPECT_EQ(deleted, 25);
    EXPECT_TRUE(testing_support::waitUntil([&] { return awake.held() == 0; }));
}

TEST_F(RunStop, AStopBeforeARunDoesNotStopIt) {
    model->stop();
    const QString root = runStarted(30);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return model->stage() == CleanupModel::Stage::done; }, 60000));
    EXPECT_EQ(model->outcome()->deleted, 30);
    EXPECT_FALSE(model->outcome()->cancelled);
    EXPECT_EQ(begun(root), 2);
}

} // namespace
