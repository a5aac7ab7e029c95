#include "freespace/CleanupFields.h"
#include "freespace/CleanupWal.h"
#include "freespace/Recovery.h"
#include "freespace/WriterLock.h"
#include "tests/freespace/RemovalFixture.h"

#include <QFile>

#include <sys/stat.h>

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

// A purge cut short after the mail client was asked: each message still "deleted" is looked for
// in Deleted Items, and only those gone for good get their "purged" rows.
TEST_F(Recovery, APurgeCutShortIsSettledByWhereEachMessageIsNow) {
    for (int i : {0, 1, 2, 3}) {
        ASSERT_TRUE(record(i, Status::deleted));
        gone(i);
    }
    ASSERT_TRUE(record(3, Status::purged, "P2026-03-01")); // its row was written
    ASSERT_TRUE(WAL::begin(root, "P2026-03-01T100000-ABCDEF", 4));
    for (int i : {0, 1, 2, 3})
        ASSERT_TRUE(WAL::intent(root, "P2026-03-01T100000-ABCDEF", id(i), metas[i].path));
    client.messages.remove(id(0));          // purged
    client.messages[id(2)].trashed = false; // dragged back to its folder by hand
    client.messages.remove(id(3));          // purged, and recorded
    ASSERT_TRUE(Cleanup::needsRecovery(root));
    const Cleanup::Recovery r = Cleanup::settle(root, client);
    EXPECT_EQ(r, (Cleanup::Recovery{true, 1, 0, Cleanup::Blocked::none}));
    EXPECT_EQ(statuses(root).mid(5), QStringList{"1000 purged"});
    const QHash<QString, Cleanup::LedgerRow> last = Cleanup::readLatest(root);
    EXPECT_EQ(last.value(id(0)).batch, "P" + last.value(id(0)).time.left(10));
    EXPECT_EQ(last.value(id(1)).status, Status::deleted); // still in Deleted Items
    EXPECT_EQ(last.value(id(2)).status, Status::deleted); // not the purge's to say
    EXPECT_FALSE(Cleanup::needsRecovery(root));
    EXPECT_TRUE(client.existsQuestions.isEmpty()); // nothing was pending
    EXPECT_EQ(crash::filesWellFormed({root}), QStringList());
}

// Without an answer the purge stays open: its rows still say "deleted", and only a later answer
// can tell.
TEST_F(Recovery, APurgeTheMailClientCannotPlaceStaysOpen) {
    struct Silent final : FakeMailClient {
        std::optional<QHash<QString, Cleanup::Whereabouts>>
        whereRemoved(const QList<Cleanup::Meta>&) override {
            return std::nullopt;
        }
    } silent;
    ASSERT_TRUE(record(0, Status::deleted));
    ASSERT_TRUE(WAL::begin(root, "P2026-03-01T100000-ABCDEF", 1));
    ASSERT_TRUE(WAL::intent(root, "P2026-03-01T100000-ABCDEF", id(0), metas[0].path));
    const QByteArray before = onDisk();
    EXPECT_EQ(Cleanup::settle(root, silent),
              (Cleanup::Recovery{true, 0, 1, Cleanup::Blocked::none}));
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(Cleanup::needsRecovery(root));
    client.messages.remove(id(0));
    EXPECT_EQ(Cleanup::recover(root, client), 1);
    EXPECT_FALSE(Cleanup::needsRecovery(root));
}

// What cannot be settled now is left as it is, and the answer says why.
TEST_F(Recovery, AnExportThatCannotBeSettledNowSaysWhy) {
    ASSERT_TRUE(record(0, Status::pending));
    const QByteArray before = onDisk();
    {
        const Cleanup::WriterLock running(root);
        EXPECT_EQ(Cleanup::settle(root, client),
                  (Cleanup::Recovery{true, 0, 1, Cleanup::Blocked::busy}));
    }
    QFile::rename(root + "DELETED.csv", root + "kept.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "DELETED.csv").constData(), 0600), 0);
    ASSERT_TRUE(WAL::begin(root, "B1", 1) && WAL::intent(root, "B1", id(0), metas[0].path));
    const QByteArray log = testing_support::readFile(root + ".dovane-delete.wal");
    EXPECT_EQ(Cleanup::settle(root, client),
              (Cleanup::Recovery{true, 0, 0, Cleanup::Blocked::unreadableLedger}));
    // The open batch is not closed on a ledger nobody can read.
    EXPECT_EQ(testing_support::readFile(root + ".dovane-delete.wal"), log);
    EXPECT_TRUE(client.existsQuestions.isEmpty());
    EXPECT_EQ(testing_support::readFile(root + "kept.csv"), before.left(before.indexOf('|')));
}

// Stopped once its batch was checked, the run wrote nothing of it: no message it never asked the
// mail client to remove is left to settle, or settled as a failure.
TEST_F(Recovery, AStoppedRunsBatchLeavesNothingToSettle) {
    int asked = 0;
    const Cleanup::Outcome out =
        outcome(run(root, candidates(metas), client, 25, true, [&] { return ++asked < 2; }));
    ASSERT_TRUE(out.cancelled);
    EXPECT_FALSE(Cleanup::needsRecovery(root));
    EXPECT_EQ(Cleanup::recover(root, client), 0);
    EXPECT_EQ(statuses(root), QStringList());
    EXPECT_EQ(crash::afterRemoval({root}, original, client, violationsFile()), QStringList());
}

} // namespace
