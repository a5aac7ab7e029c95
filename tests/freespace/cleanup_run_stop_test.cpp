// A removal run stopped while a batch is under way, and its controller destroyed before the run
// ends, as quitting does: the batch under way finishes, no further batch starts, and the work
// touches nothing of the controller once it is gone (this also runs in the sanitized build).
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupWal.h"
#include "freespace/RunRecord.h"
#include "platform/AlertsDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "tests/freespace/ControllerFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/Immutable.h"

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

    static QStringList history() {
        QStringList out;
        for (const HistoryEvent& e : History::read())
            out.append(QStringList{e.type, e.a, e.b, e.c}.join(" | "));
        return out;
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

// Quitting ends the program before the run's end reaches the controller: the run writes its
// history itself, once, as a stopped run's, so the next start has nothing left to record or tell.
TEST_F(RunStop, ARunCutByQuittingRecordsItsOwnEnd) {
    mail->hold(1);
    const QString root = runStarted(60);
    ASSERT_TRUE(testing_support::waitUntil([&] { return mail->reached(); }, 60000));
    model->stop();
    model.reset();
    mail->open();
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
    QCoreApplication::processEvents(); // the run's end finds no controller
    const QStringList stopped{"cleanup | 25 | 0 | " + root, "canceled | cleanup |  | "};
    EXPECT_EQ(history(), stopped);
    EXPECT_FALSE(QFile::exists(Cleanup::RunRecord::path()));

    model = std::make_unique<CleanupModel>();
    model->setOutlookGateways(gateways());
    model->recoverCutRun();
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
    QCoreApplication::processEvents();
    EXPECT_EQ(history(), stopped);
    EXPECT_EQ(model->message(), std::nullopt) << "nothing is left to tell";
}

// A record that can be neither read, nor set aside, nor replaced keeps the run from removing
// anything, and both the notice and the error name it.
TEST_F(RunStop, ARecordThatCannotBeReplacedIsNamedAndNothingIsRemoved) {
    Paths::ensure();
    const QString record = Cleanup::RunRecord::path();
    testing_support::writeFile(record, "garbled\n");
    if (!testing_support::setImmutable(record, true))
        GTEST_SKIP() << "the record cannot be made unchangeable here";
    runStarted(3);
    const bool ended = testing_support::waitUntil(
        [&] { return model->stage() == CleanupModel::Stage::done; }, 60000);
    ASSERT_TRUE(testing_support::setImmutable(record, false));
    ASSERT_TRUE(ended);
    const QString named = CleanupModel::displayPath(record);
    EXPECT_EQ(model->error(), AT("cl.err.record", {{"p", named}}));
    EXPECT_EQ(model->outcome()->deleted, 0);
    EXPECT_EQ(mail->questions(), (QList<std::pair<int, QStringList>>{}));
    EXPECT_EQ(testing_support::readFile(record), "garbled\n");
}

TEST_F(RunStop, AStopBeforeARunDoesNotStopIt) {
    model->stop();
    const QString root = runStarted(30);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return model->stage() == CleanupModel::Stage::done; }, 60000));
    EXPECT_EQ(model->outcome()->deleted, 30);
    EXPECT_FALSE(model->outcome()->cancelled);
    EXPECT_EQ(begun(root), 2);
    EXPECT_EQ(history(), QStringList{"cleanup | 30 | 0 | " + root});
    EXPECT_FALSE(QFile::exists(Cleanup::RunRecord::path()))
        << "a run that ended leaves nothing to record";
}

} // namespace
