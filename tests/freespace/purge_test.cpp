// Deleting for good what a removal run moved to Deleted Items, on an export folder on disk.
#include "foundation/ErrorLog.h"
#include "foundation/Paths.h"
#include "freespace/CleanupFiles.h"
#include "freespace/Purge.h"
#include "freespace/Recovery.h"
#include "freespace/WriterLock.h"
#include "platform/FileOpsDouble.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"

#include <QDir>
#include <QFile>

using Cleanup::Exclusion;
using Cleanup::Reason;
using Cleanup::Status;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// A purge gateway whose answers a test writes, recording every call.
class ScriptedPurge final : public Cleanup::PurgeGateway {
public:
    // Unless a test replaces it, this claims every message asked for as purged. It touches no mail
    // client, so only the ledger shows the effect.
    std::function<std::optional<QSet<QString>>(const QList<Cleanup::Meta>&)> answer =
        [](const QList<Cleanup::Meta>& metas) {
            QSet<QString> ids;
            for (const Cleanup::Meta& m : metas)
                ids.insert(m.outlookID);
            return std::optional(ids);
        };
    QList<QStringList> calls; // the paths of each call

    // The paths are recorded before the answer is made, so a call answered with nullopt still
    // counts in `calls`.
    std::optional<QSet<QString>> purgeBatch(const QList<Cleanup::Meta>& metas) override {
        QStringList paths;
        for (const Cleanup::Meta& m : metas)
            paths.append(m.path);
        calls.append(paths);
        return answer(metas);
    }
};

// The export and its ledger are real files, while the two mail client roles are separate objects:
// `gateway` is asked to purge, `removals` is asked where messages are when a batch got no answer.
// What `gateway` claims therefore changes nothing in `removals`.
class PurgeTest : public HomeTest {
protected:
    // Messages 1..n exported, each moved to Deleted Items (ledger "deleted").
    void exported(int n, Status status = Status::deleted) {
        // Message i gets the ID 1000 + i and sits at metas[i - 1], so metas[0] is 1001.
        for (int i = 1; i <= n; ++i) {
            const Cleanup::Meta m = PlanExport::meta(QString::number(1000 + i));
            e.add(m);
            metas.append(m);
        }
        e.write();
        // This goes over all of `metas`, not just the messages added by this call, so a test that
        // calls the helper again has to clear `metas` first.
        for (const Cleanup::Meta& m : metas)
            ASSERT_TRUE(e.record(m, status));
    }
    // Both ends count from 1 and are included: ids(1, 5) is metas[0] to metas[4]. With `to` below
    // `from`, as all() gives for an empty export, the set is empty.
    QSet<QString> ids(int from, int to) const {
        QSet<QString> out;
        for (int i = from; i <= to; ++i)
            out.insert(metas[i - 1].outlookID);
        return out;
    }
    QSet<QString> all() const { return ids(1, int(metas.size())); }
    Status stateOf(const Cleanup::Meta& m) const {
        // The ledger is read from disk on each call, so this checks what was really written. An ID
        // without a row yields the status of a default row.
        return Cleanup::latest(Cleanup::readLedger(e.root())).value(m.outlookID).status;
    }

    PlanExport e{baseDir() + "/Dovane-Export_2026-03-14_0930/"};
    // In the order of export, which is also path order; the expected batches and skipped lists
    // below index into it on that basis.
    QList<Cleanup::Meta> metas;
    ScriptedPurge gateway;
    FakeMailClient removals; // settles what interrupted runs left: nothing here
};

// No batch size is passed, so this fixes the default of 50: 120 messages go out as 50, 50 and 20.
// The IDs are handed over in a QSet, which has no order of its own, so the path order has to come
// from the purge.
TEST_F(PurgeTest, BatchesInPathOrder) {
    exported(120);
    const Cleanup::PurgeOutcome out = Cleanup::purge(e.root(), all(), gateway, removals);
    EXPECT_EQ(out, (Cleanup::PurgeOutcome{120, {}}));
    ASSERT_EQ(gateway.calls.size(), 3);
    EXPECT_EQ(gateway.calls[0].size(), 50);
    EXPECT_EQ(gateway.calls[1].size(), 50);
    EXPECT_EQ(gateway.calls[2].size(), 20);
    // Joining the calls checks the order across batch boundaries too, not just inside each batch.
    const QStringList sent = gateway.calls[0] + gateway.calls[1] + gateway.calls[2];
    QStringList sorted = sent;
    sorted.sort();
    EXPECT_EQ(sent, sorted);
    for (const Cleanup::Meta& m : metas)
        EXPECT_EQ(stateOf(m), Status::purged);
}

TEST_F(PurgeTest, BatchSizeBelowOneIsOne) {
    exported(3);
    for (const int size : {0, -4}) {
        ScriptedPurge g;
        // An empty answer means nothing was purged, so all three messages stay "deleted" for the
        // second size. With the default answer the first round would purge them and the second
        // would make no calls.
        g.answer = [](const QList<Cleanup::Meta>&) { return std::optional(QSet<QString>()); };
        Cleanup::purge(e.root(), all(), g, removals, size);
        EXPECT_EQ(g.calls.size(), 3) << size;
    }
}

TEST_F(PurgeTest, OnlyMessagesWhoseLatestStateIsDeleted) {
    exported(7);
    const Status later[] = {Status::restored, Status::purged, Status::pending, Status::failed,
                            Status::emptied};
    // The first five messages get a newer row with another state; metas[5] and metas[6] keep
    // "deleted" as their latest.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(e.record(metas[i], later[i], "2026-03-02 10:00:00"));
    const QByteArray before = readFile(e.root() + "DELETED.csv");
    // Messages in another state, and an ID the export does not know, are dropped silently: the
    // outcome is empty, with no skipped entries either.
    EXPECT_EQ(Cleanup::purge(e.root(), ids(1, 5) + QSet<QString>{"424242"}, gateway, removals),
              Cleanup::PurgeOutcome());
    EXPECT_TRUE(gateway.calls.isEmpty());
    EXPECT_EQ(Cleanup::purge(e.root(), {}, gateway, removals), Cleanup::PurgeOutcome());
    EXPECT_TRUE(gateway.calls.isEmpty());
    EXPECT_EQ(readFile(e.root() + "DELETED.csv"), before);

    // Asking for all seven purges two, and the other five again leave no trace in the call.
    EXPECT_EQ(Cleanup::purge(e.root(), all(), gateway, removals).purged, 2);
    EXPECT_EQ(gateway.calls, (QList<QStringList>{{metas[5].path, metas[6].path}}));
}

TEST_F(PurgeTest, CopiesAreCheckedBeforeTheEngineIsAsked) {
    exported(4);
    // An edited copy, a missing one, and one no longer in the manifest.
    QByteArray edited = readFile(e.root() + metas[0].path);
    // One byte is replaced in place, so the file keeps its size and the difference lies in its
    // content alone.
    edited[edited.size() - 3] = 'X';
    writeFile(e.root() + metas[0].path, edited);
    QFile::remove(e.root() + metas[1].path);
    // This takes out the manifest row of metas[2]; its ledger row still says "deleted", so the
    // message is eligible until the manifest check.
    e.rows().removeAt(2);
    e.write();

    const Cleanup::PurgeOutcome out = Cleanup::purge(e.root(), all(), gateway, removals);
    EXPECT_EQ(out.purged, 1);
    EXPECT_EQ(out.skipped, (QList<Exclusion>{{metas[0].path, Reason::hashChanged},
                                             {metas[1].path, Reason::fileMissing},
                                             {metas[2].path, Reason::notInManifest}}));
    EXPECT_EQ(gateway.calls, (QList<QStringList>{{metas[3].path}}));
    // A skipped message gets no new row, so a later purge can still take it.
    EXPECT_EQ(stateOf(metas[0]), Status::deleted);

    // Without a manifest nothing is sent at all.
    QFile::remove(e.root() + "MANIFEST.csv");
    // metas[3] was purged above; a newer "deleted" row makes it eligible again, so all four
    // messages reach the manifest check.
    ASSERT_TRUE(e.record(metas[3], Status::deleted, "2026-03-03 10:00:00"));
    gateway.calls.clear();
    const Cleanup::PurgeOutcome none = Cleanup::purge(e.root(), all(), gateway, removals);
    EXPECT_EQ(none.skipped.size(), 4);
    for (const Exclusion& x : none.skipped)
        EXPECT_EQ(x.reason, Reason::notInManifest);
    EXPECT_TRUE(gateway.calls.isEmpty());
}

TEST_F(PurgeTest, WhatTheEngineAnswers) {
    exported(6);
    // The unanswered first batch is settled by asking `removals`. If these messages were absent
    // there, they would pass for gone for good and be counted as purged.
    for (const Cleanup::Meta& m : metas) { // moved to Deleted Items, as the mail client says
        removals.add(m);
        removals.messages[m.outlookID].trashed = true;
    }
    int call = 0;
    gateway.answer = [&](const QList<Cleanup::Meta>& batch) -> std::optional<QSet<QString>> {
        switch (++call) {
        case 1:
            return std::nullopt; // nothing known
        case 2:
            return QSet<QString>(); // nothing purged
        default:
            return QSet<QString>{batch.front().outlookID}; // only the first
        }
    };
    // Batches of two in path order: metas[0] and [1] get no answer, [2] and [3] an empty one, and
    // of [4] and [5] just [4] is confirmed. No answer and a missing confirmation give different
    // reasons.
    const Cleanup::PurgeOutcome out = Cleanup::purge(e.root(), all(), gateway, removals, 2);
    EXPECT_EQ(out.purged, 1);
    EXPECT_EQ(out.skipped, (QList<Exclusion>{{metas[0].path, Reason::unreadableDestination},
                                             {metas[1].path, Reason::unreadableDestination},
                                             {metas[2].path, Reason::identityMismatch},
                                             {metas[3].path, Reason::identityMismatch},
                                             {metas[5].path, Reason::identityMismatch}}));
    for (int i : {0, 1, 2, 3, 5})
        EXPECT_EQ(stateOf(metas[i]), Status::deleted) << i;
    EXPECT_EQ(stateOf(metas[4]), Status::purged);
}

// A batch the mail client gave no answer for is settled at once by where its messages are now,
// as the recovery settles it: it ends as an answered batch would have, or says that it got no
// answer.
TEST_F(PurgeTest, ABatchWithoutAnAnswerIsSettledAtOnce) {
    struct Case {
        const char* name;
        // Called once for each message on an empty client, to put it where the unanswered purge
        // would have left it.
        std::function<void(FakeMailClient&, const Cleanup::Meta&)> now; // after the purge
        bool placed = true; // the mail client tells where its messages are
        int purged = 0;
        // Not looked at when `purged` is 2, since then nothing is expected to be skipped.
        Reason reason = Reason::unreadableDestination; // of those not purged
        Status status = Status::deleted;
        bool open = false; // the batch stays open for the recovery
    };
    const auto gone = [](FakeMailClient& c, const Cleanup::Meta& m) {
        c.messages.remove(m.outlookID);
    };
    const auto trashed = [](FakeMailClient& c, const Cleanup::Meta& m) {
        c.add(m);
        c.messages[m.outlookID].trashed = true;
    };
    // The message is back in an ordinary folder. It is no longer in Deleted Items, yet it still
    // exists, so it must not be recorded as purged.
    const auto movedBack = [](FakeMailClient& c, const Cleanup::Meta& m) { c.add(m); };
    const Case cases[] = {
        {"purged, then the engine died", gone, true, 2, {}, Status::purged},
        {"died before purging", trashed, true, 0, Reason::unreadableDestination},
        {"moved back meanwhile", movedBack, true, 0, Reason::identityMismatch},
        {"no answer to where they are", trashed, false, 0, Reason::unreadableDestination,
         Status::deleted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folder, `metas` and the export object are all renewed for each case; otherwise
        // exported() would append to the last case's messages and all() would ask for those too.
        testing_support::clearBase();
        metas.clear();
        e = PlanExport(baseDir() + "/Dovane-Export_2026-03-14_0930/");
        exported(2);
        struct Unplaced final : FakeMailClient {
            bool placed = true;
            std::optional<QHash<QString, Cleanup::Whereabouts>>
            whereRemoved(const QList<Cleanup::Meta>& asked) override {
                // No value means the client cannot tell, which differs from an answer in which a
                // message is gone: the batch has to stay open.
                if (!placed) return std::nullopt;
                return FakeMailClient::whereRemoved(asked);
            }
        } client;
        client.placed = c.placed;
        for (const Cleanup::Meta& m : metas)
            c.now(client, m);
        ScriptedPurge dying;
        dying.answer = [](const QList<Cleanup::Meta>&) { return std::nullopt; };

        const Cleanup::PurgeOutcome out = Cleanup::purge(e.root(), all(), dying, client);
        QList<Exclusion> kept;
        if (c.purged == 0) kept = {{metas[0].path, c.reason}, {metas[1].path, c.reason}};
        EXPECT_EQ(out, (Cleanup::PurgeOutcome{c.purged, kept}));
        EXPECT_EQ(stateOf(metas[0]), c.status);
        EXPECT_EQ(stateOf(metas[1]), c.status);
        EXPECT_EQ(Cleanup::needsRecovery(e.root()), c.open);
        // The batch is settled by asking where its messages are; the purge itself is not sent a
        // second time.
        EXPECT_EQ(dying.calls.size(), 1);
    }
}

// Each batch syncs its intents once, its rows once and its results with its end once.
TEST_F(PurgeTest, EachBatchSyncsThreeTimes) {
    exported(120);
    ASSERT_TRUE(Cleanup::WriterLock(e.root()).held()); // the lock's file exists beforehand
    writeFile(e.root() + ".dovane-delete.wal", {});    // and the log, empty
    // Created after the preparation above, so it counts the syncs of the purge alone: three
    // batches of three syncs make nine.
    platform::FileOpsDouble ops;
    EXPECT_EQ(Cleanup::purge(e.root(), all(), gateway, removals).purged, 120);
    EXPECT_EQ(gateway.calls.size(), 3);
    EXPECT_EQ(ops.calls(platform::FileOpsDouble::Step::sync), 9);
    EXPECT_FALSE(Cleanup::needsRecovery(e.root()));
}

TEST_F(PurgeTest, ThePurgedRowCopiesTheLatestOne) {
    exported(1);
    Cleanup::Meta m = metas[0];
    // Categories and subject now differ from the exported ones, so the check on `meta` below shows
    // that the purged row is copied from the ledger's latest row and not from the manifest.
    m.categories = {"Blue"};
    m.subject = "Renamed since";
    Cleanup::LedgerRow latest;
    latest.batch = "B2026-03-05T100000-ABCDEF";
    latest.time = "2026-03-05 10:00:00";
    latest.status = Status::deleted;
    latest.meta = m;
    latest.sha = e.rows()[0].sha;
    latest.bytes = e.rows()[0].bytes;
    ASSERT_TRUE(Cleanup::appendLedger(e.root(), {latest}));

    // Stamps hold whole seconds. A purge started at 10:00:00.7 may write 10:00:00, which would be
    // earlier than its own start; taking a second off allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_EQ(Cleanup::purge(e.root(), all(), gateway, removals).purged, 1);
    const QList<Cleanup::LedgerRow> rows = Cleanup::readLedger(e.root());
    const Cleanup::LedgerRow purged = rows.back();
    EXPECT_EQ(purged.status, Status::purged);
    // The first ten characters of the stamp are its date, so a row of 2026-03-05 belongs to batch
    // "P2026-03-05".
    EXPECT_EQ(purged.batch, "P" + purged.time.left(10));
    const auto time = Cleanup::parseStamp(purged.time);
    ASSERT_TRUE(time);
    EXPECT_GE(*time, before);
    EXPECT_LE(*time, QDateTime::currentDateTime());
    EXPECT_EQ(purged.meta, m);
    EXPECT_EQ(purged.sha, latest.sha);
    EXPECT_EQ(purged.bytes, latest.bytes);
}

TEST_F(PurgeTest, AnUnwrittenLedgerStillCountsIsNotedAndIsWrittenWhenSettled) {
    exported(2);
    ASSERT_TRUE(Cleanup::WriterLock(e.root()).held()); // the lock's file exists beforehand
    const QByteArray before = readFile(e.root() + "DELETED.csv");
    Cleanup::PurgeOutcome out;
    {
        platform::FileOpsDouble ops;
        // The begin and the two intents are written, together; the purged rows are not.
        ops.fail(platform::FileOpsDouble::Step::write, 2);
        out = Cleanup::purge(e.root(), all(), gateway, removals);
    }
    // The count follows the mail client's answer, not the ledger: the messages are gone even
    // though their rows could not be written.
    EXPECT_EQ(out.purged, 2);
    EXPECT_EQ(readFile(e.root() + "DELETED.csv"), before);
    ASSERT_FALSE(ErrorLog::recent().isEmpty());
    EXPECT_EQ(ErrorLog::recent().front().code, "DV-502");
    EXPECT_TRUE(QString::fromUtf8(readFile(Paths::appLog()))
                    .contains("registrul nu a putut fi scris pentru 2 mesaje"));
    // The purge stays open until its rows are written: the mail client no longer holds them.
    ASSERT_TRUE(Cleanup::needsRecovery(e.root()));
    // `removals` holds no messages, so both are found gone for good and get the rows that failed
    // before. The failing double went out of scope above, so writes work again.
    EXPECT_EQ(Cleanup::recover(e.root(), removals), 2);
    EXPECT_EQ(stateOf(metas[0]), Status::purged);
    EXPECT_EQ(stateOf(metas[1]), Status::purged);
    EXPECT_FALSE(Cleanup::needsRecovery(e.root()));
}

TEST_F(PurgeTest, AnotherWriterKeepsItFromPurgingAndSaysSo) {
    exported(2);
    // Held until the test ends, so the purge cannot get the lock for itself.
    const Cleanup::WriterLock other(e.root());
    ASSERT_TRUE(other.held());
    const Cleanup::PurgeOutcome out = Cleanup::purge(e.root(), all(), gateway, removals);
    // Nothing was asked, so nothing counts as a copy that changed.
    EXPECT_EQ(out, (Cleanup::PurgeOutcome{0, {}, Cleanup::Blocked::busy}));
    EXPECT_TRUE(gateway.calls.isEmpty());
}

TEST_F(PurgeTest, WithTheFakeMailClient) {
    exported(4);
    FakeMailClient client;
    for (const Cleanup::Meta& m : metas)
        client.add(m);
    client.messages[metas[0].outlookID].trashed = true;
    client.messages[metas[1].outlookID].trashed = true;
    // Purged, not in Deleted Items (moved back by hand), gone.
    client.messages.remove(metas[3].outlookID);
    // One client plays both roles here, so its own messages change with the purge.
    const Cleanup::PurgeOutcome out = Cleanup::purge(e.root(), all(), client, client);
    EXPECT_EQ(out.purged, 2);
    // metas[3] was gone before the purge, but the client answered without naming it, so it is
    // skipped. Absence counts as purged just for a batch without an answer.
    EXPECT_EQ(out.skipped, (QList<Exclusion>{{metas[2].path, Reason::identityMismatch},
                                             {metas[3].path, Reason::identityMismatch}}));
    EXPECT_FALSE(client.messages.contains(metas[0].outlookID));
    EXPECT_TRUE(client.messages.contains(metas[2].outlookID));
}

} // namespace
