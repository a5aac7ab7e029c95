#include "freespace/CleanupFields.h"
#include "freespace/CleanupWal.h"
#include "freespace/Recovery.h"
#include "freespace/WriterLock.h"
#include "tests/freespace/RemovalFixture.h"

using Cleanup::Status;
namespace WAL = Cleanup::WAL;

namespace {

class Recovery : public RemovalFixture {
protected:
    void SetUp() override {
        RemovalFixture::SetUp();
        metas = makeExport(root, 1000, 4, client);
        original = client.messages;
    }
    // A ledger row of message i in batch `batch`.
    bool record(int i, Status status, const QString& batch = "B1") {
        const Cleanup::Candidate c = candidate(metas[i]);
        return Cleanup::appendLedger(
            root, {{batch, "2026-03-01 10:00:00", status, c.meta, c.sha, c.bytes}});
    }
    QString id(int i) const { return metas[i].outlookID; }
    void gone(int i) { client.messages[id(i)].trashed = true; }
    QByteArray onDisk() const {
        return testing_support::readFile(root + "DELETED.csv") + "|" +
               testing_support::readFile(root + ".dovane-delete.wal");
    }

    QString root = exportRoot("A");
    FakeMailClient client;
    QList<Cleanup::Meta> metas;
    crash::Mailbox original;
};

TEST_F(Recovery, NothingToSettleWritesNothing) {
    EXPECT_FALSE(Cleanup::needsRecovery(root));
    EXPECT_EQ(Cleanup::recover(root, client), 0);
    EXPECT_FALSE(exists(root + "DELETED.csv"));
    EXPECT_FALSE(exists(root + ".dovane-delete.wal"));
    // Finished batches only.
    ASSERT_TRUE(record(0, Status::pending) && record(0, Status::deleted));
    ASSERT_TRUE(WAL::begin(root, "B1", 1) && WAL::intent(root, "B1", id(0), metas[0].path) &&
                WAL::result(root, "B1", id(0), "deleted") && WAL::end(root, "B1"));
    const QByteArray before = onDisk();
    EXPECT_FALSE(Cleanup::needsRecovery(root));
    EXPECT_EQ(Cleanup::recover(root, client), 0);
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(client.existsQuestions.isEmpty());
}

TEST_F(Recovery, SettlesAnOpenBatchOneMessageAtATime) {
    // The run died after 1000's final row (no result yet) and after removing 1001.
    for (int i : {0, 1, 2})
        ASSERT_TRUE(record(i, Status::pending));
    ASSERT_TRUE(WAL::begin(root, "B1", 3));
    for (int i : {0, 1, 2})
        ASSERT_TRUE(WAL::intent(root, "B1", id(i), metas[i].path));
    gone(0);
    gone(1);
    ASSERT_TRUE(record(0, Status::deleted));
    ASSERT_TRUE(Cleanup::needsRecovery(root));

    EXPECT_EQ(Cleanup::recover(root, client), 2);
    EXPECT_EQ(client.existsQuestions, (QList<QStringList>{{id(1)}, {id(2)}}));
    EXPECT_EQ(statuses(root).mid(4), (QStringList{"1001 deleted", "1002 failed"}));
    EXPECT_EQ(walShape(root).mid(4),
              (QStringList{"result skipped", "result deleted", "result failed", "end"}));
    // The settled rows keep the batch and the copy's facts of their pending rows.
    const QList<Cleanup::LedgerRow> rows = Cleanup::readLedger(root);
    EXPECT_EQ(rows[5].batch, "B1");
    EXPECT_EQ(rows[5].meta, metas[2]);
    EXPECT_EQ(rows[5].sha, candidate(metas[2]).sha);
    EXPECT_NE(rows[5].time, rows[2].time);
    EXPECT_FALSE(Cleanup::needsRecovery(root));
    EXPECT_EQ(crash::afterRemoval({root}, original, client, violationsFile()), QStringList());
}

TEST_F(Recovery, ABatchWhoseMessagesAreAllDecidedIsOnlyClosed) {
    ASSERT_TRUE(record(0, Status::pending) && record(0, Status::deleted));
    ASSERT_TRUE(WAL::begin(root, "B1", 1) && WAL::intent(root, "B1", id(0), metas[0].path) &&
                WAL::result(root, "B1", id(0), "deleted"));
    gone(0);
    EXPECT_EQ(Cleanup::recover(root, client), 0);
    EXPECT_TRUE(client.existsQuestions.isEmpty());
    EXPECT_EQ(walShape(root).back(), "end");
    EXPECT_FALSE(Cleanup::needsRecovery(root));
}

TEST_F(Recovery, PendingRowsWithoutABatchAreSettledWithoutLogRecords) {
    // The run died after its pending rows, before "begin".
    for (int i : {2, 0, 1})
        ASSERT_TRUE(record(i, Status::pending));
    EXPECT_TRUE(Cleanup::needsRecovery(root));
    EXPECT_EQ(Cleanup::recover(root, client), 3);
    EXPECT_EQ(statuses(root).mid(3), (QStringList{"1000 failed", "1001 failed", "1002 failed"}));
    EXPECT_EQ(walShape(root), QStringList());
    EXPECT_FALSE(Cleanup::needsRecovery(root));
}

TEST_F(Recovery, AnUnansweredMessageIsAskedAgainThenStaysPending) {
    for (int i : {0, 1})
        ASSERT_TRUE(record(i, Status::pending));
    ASSERT_TRUE(WAL::begin(root, "B1", 2) && WAL::intent(root, "B1", id(0), metas[0].path) &&
                WAL::intent(root, "B1", id(1), metas[1].path));
    gone(1);
    client.unansweredExistsQuestions = {1}; // the first question about 1000
    EXPECT_EQ(Cleanup::recover(root, client), 2);
    EXPECT_EQ(client.existsQuestions, (QList<QStringList>{{id(0)}, {id(1)}, {id(0)}}));
    EXPECT_EQ(statuses(root).mid(2), (QStringList{"1001 deleted", "1000 failed"}));
    EXPECT_EQ(walShape(root).mid(3), (QStringList{"result deleted", "end"}));
    EXPECT_FALSE(Cleanup::needsRecovery(root));
}

TEST_F(Recovery, AMailClientThatNeverAnswersLeavesEverythingPending) {
    for (int i : {0, 1, 2})
        ASSERT_TRUE(record(i, Status::pending));
    ASSERT_TRUE(record(2, Status::deleted)); // died before its result
    ASSERT_TRUE(WAL::begin(root, "B1", 3));
    for (int i : {0, 1, 2})
        ASSERT_TRUE(WAL::intent(root, "B1", id(i), metas[i].path));
    gone(0);
    gone(2);
    client.unansweredExistsQuestions = {1, 2, 3, 4};
    EXPECT_EQ(Cleanup::recover(root, client), 0);
    EXPECT_EQ(client.existsQuestions.size(), 4); // two each
    EXPECT_EQ(statuses(root).size(), 4);
    EXPECT_EQ(walShape(root).mid(4), (QStringList{"result skipped", "end"}));
    EXPECT_TRUE(Cleanup::needsRecovery(root));

    // Answered later: settled.
    client.unansweredExistsQuestions.clear();
    EXPECT_EQ(Cleanup::recover(root, client), 2);
    EXPECT_EQ(statuses(root).mid(4), (QStringList{"1000 deleted", "1001 failed"}));
    EXPECT_FALSE(Cleanup::needsRecovery(root));
    EXPECT_EQ(crash::afterRemoval({root}, original, client, violationsFile()), QStringList());
}

TEST_F(Recovery, ARunUnderWayIsLeftAlone) {
    ASSERT_TRUE(record(0, Status::pending));
    const QByteArray before = onDisk();
    const Cleanup::WriterLock running(root);
    ASSERT_TRUE(running.held());
    EXPECT_EQ(Cleanup::recover(root, client), 0);
    EXPECT_TRUE(client.existsQuestions.isEmpty());
    EXPECT_EQ(testing_support::readFile(root + "DELETED.csv"), before.left(before.indexOf('|')));
    // Its holder may settle it.
    EXPECT_EQ(Cleanup::recover(running, root, client), 1);
    EXPECT_FALSE(Cleanup::needsRecovery(root));
}

TEST_F(Recovery, AStoppedRunsBatchIsSettledAsStillThere) {
    int asked = 0;
    const Cleanup::Outcome out =
        outcome(run(root, candidates(metas), client, 25, true, [&] { return ++asked < 2; }));
    ASSERT_TRUE(out.cancelled);
    EXPECT_TRUE(Cleanup::needsRecovery(root));
    EXPECT_EQ(Cleanup::recover(root, client), 4);
    EXPECT_EQ(statuses(root).mid(4),
              (QStringList{"1000 failed", "1001 failed", "1002 failed", "1003 failed"}));
    EXPECT_EQ(crash::afterRemoval({root}, original, client, violationsFile()), QStringList());
}

} // namespace
