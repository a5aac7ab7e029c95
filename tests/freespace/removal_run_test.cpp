/*
 * Drives removal runs against a fake mail client and compares what they leave behind: the returned
 * outcome, the rows of DELETED.csv and the records of .dovane-delete.wal. A test builds an export
 * with matching messages, turns its metas into candidates, usually disturbs the files, the client
 * or the disk, and then runs. The order expected of a batch that passes its checks is pending rows
 * in the ledger, begin and intents in the log, the call to the mail client, then results in both
 * and an end record. The client's counters show how far a run got before it stopped.
 */
#include "freespace/CleanupFields.h"
#include "freespace/CleanupWal.h"
#include "freespace/Recovery.h"
#include "freespace/WriterLock.h"
#include "tests/freespace/RemovalFixture.h"

#include <QRegularExpression>

using Cleanup::Reason;
using Cleanup::Status;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// A mail client where some messages cannot be moved and some content questions go unanswered
// or answer as told.
class Client : public FakeMailClient {
public:
    QSet<QString> stuck; // removals of these fail: the messages stay
    // Answers told by message id. An id without an entry keeps the answer of the base client.
    QHash<QString, Cleanup::ContentCheck> content;
    // Counts batch calls, not messages. Zero therefore means that the run ended before it asked
    // for any removal.
    int removals = 0;
    int identityQuestions = 0;

    // The throw comes before the base is called, so a stuck message keeps its state. The other
    // messages of its batch must still go, as the test with 1001 stuck expects.
    void deleteMessage(const QString& id) override {
        if (stuck.contains(id)) throw std::runtime_error("cannot move");
        FakeMailClient::deleteMessage(id);
    }
    // Counted before the call is passed on, so a call that throws is counted too.
    void deleteBatch(const QStringList& ids) override {
        ++removals;
        FakeMailClient::deleteBatch(ids);
    }
    QSet<QString> identityMatchesBatch(const QList<Cleanup::Meta>& metas) override {
        ++identityQuestions;
        return FakeMailClient::identityMatchesBatch(metas);
    }
    // The base answers first and the told answers are then written over its own. Only ids among
    // the items asked about are replaced, so a told answer for a message outside the samples has
    // no effect.
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override {
        QHash<QString, Cleanup::ContentCheck> out = FakeMailClient::contentCheck(items);
        for (const Cleanup::ContentItem& item : items)
            if (content.contains(item.meta.outlookID))
                out.insert(item.meta.outlookID, content.value(item.meta.outlookID));
        return out;
    }
    // False both for a message the client no longer has and for one in the trash. Presence is
    // tested first because value() gives a default message for an unknown id.
    bool inFolder(const QString& id) const {
        return messages.contains(id) && !messages.value(id).trashed;
    }
};

class RemovalRun : public RemovalFixture {
protected:
    QString root = exportRoot("A");
    // The test framework makes a new fixture for each test, so the counters start at zero. A test
    // that loops over cases has to reset what it compares.
    Client client;
};

TEST_F(RemovalRun, NothingToDoWritesNothing) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 3, client);
    // An empty list must give an outcome equal to a default one, so no count, flag or list may be
    // touched.
    EXPECT_EQ(outcome(run(root, {}, client)), Cleanup::Outcome());
    // Every message gone from the mail client already: each held back, nothing written.
    client.messages.clear();
    // The candidates are built from the metas and not from the client, so the run still gets three
    // messages and has to find out for itself that they are gone.
    const Cleanup::Outcome out = outcome(run(root, candidates(metas), client));
    EXPECT_EQ(out.skipped, (QList<Cleanup::Exclusion>{{metas[0].path, Reason::identityMismatch},
                                                      {metas[1].path, Reason::identityMismatch},
                                                      {metas[2].path, Reason::identityMismatch}}));
    EXPECT_EQ(out.batches, 0);
    EXPECT_FALSE(exists(root + "DELETED.csv"));
    EXPECT_FALSE(exists(root + ".dovane-delete.wal"));
}

TEST_F(RemovalRun, WithoutManifestEveryCandidateIsUnreadable) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 2, client);
    // The export's files and the client's messages stay in place, so the missing manifest alone
    // accounts for the result.
    ASSERT_TRUE(QFile::remove(root + "MANIFEST.csv"));
    const QList<Cleanup::Candidate> list =
        candidates({metas[0], metas[1], metas[0]}); // a repeat stays, as given
    Cleanup::Outcome expected;
    for (const Cleanup::Candidate& c : list)
        expected.skipped.append({c.meta.path, Reason::unreadableDestination});
    // Comparing the whole outcome also proves that no batch, deletion or sample was counted. The
    // repeat gives three exclusions for two messages, unlike a run with a manifest, which drops
    // repeats.
    EXPECT_EQ(outcome(run(root, list, client)), expected);
    EXPECT_FALSE(exists(root + "DELETED.csv"));
    EXPECT_FALSE(exists(root + ".dovane-delete.wal"));
    EXPECT_EQ(client.removals, 0);
}

TEST_F(RemovalRun, RemovesInWrittenAheadBatches) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 4, client);
    QList<std::pair<int, int>> calls;
    // Four candidates in slices of 3 make a batch of three and a batch of one.
    const Cleanup::Outcome out =
        outcome(run(root, candidates(metas), client, 3, true, {}, [&](int done, int total) {
            calls.append({done, total});
        }));
    EXPECT_EQ(out.deleted, 4);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(out.batches, 2);
    // The samples are the first and last message of a batch. In a batch of one they are the same
    // message, which is asked about once: 2 + 1 = 3.
    EXPECT_EQ(out.sampled, 3); // two of the first batch, one of the second
    EXPECT_EQ(out.deletedIDs, (QStringList{"1000", "1001", "1002", "1003"}));
    EXPECT_EQ(out.bytesFreed, 4 * candidate(metas[0]).bytes);
    // Progress counts messages over the whole run, so the total stays 4 and the count does not
    // start again with the second batch.
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    for (const Cleanup::Meta& m : metas)
        EXPECT_FALSE(client.inFolder(m.outlookID));

    // The ledger is appended to: a message gets a second row for its result and its pending row
    // stays. The second batch's pending row comes after the first batch's results, so one batch is
    // settled before the next is announced.
    EXPECT_EQ(statuses(root),
              (QStringList{"1000 pending", "1001 pending", "1002 pending", "1000 deleted",
                           "1001 deleted", "1002 deleted", "1003 pending", "1003 deleted"}));
    EXPECT_EQ(walShape(root), (QStringList{"begin 3", "intent", "intent", "intent",
                                           "result deleted", "result deleted", "result deleted",
                                           "end", "begin 1", "intent", "result deleted", "end"}));
    // One batch id per batch, the same in its rows and records, shaped from the time.
    const QList<Cleanup::LedgerRow> rows = Cleanup::readLedger(root);
    const QList<QStringList> records = walRecords(root);
    const QRegularExpression shape("^B\\d{4}-\\d\\d-\\d\\dT\\d{6}-[0-9A-F]{6}$");
    EXPECT_TRUE(shape.match(rows[0].batch).hasMatch()) << rows[0].batch.toStdString();
    // Row 6 is the pending row of 1003, the first row of the second batch. If both batches begin
    // within the same second, only the hexadecimal tail can tell their ids apart.
    EXPECT_NE(rows[0].batch, rows[6].batch);
    for (int i : {1, 2, 3, 4, 5})
        EXPECT_EQ(rows[i].batch, rows[0].batch);
    // The first batch has 8 records: begin, three intents, three results and end.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(records[i][1], rows[0].batch);
    EXPECT_EQ(records[3], (QStringList{"intent", rows[0].batch, "1002", metas[2].path}));
    // Row 3 is the first result row, for 1000. It repeats the hash, size and meta in full, so a
    // reader that keeps just the latest row of a message loses nothing.
    EXPECT_EQ(rows[3].sha, candidate(metas[0]).sha);
    EXPECT_EQ(rows[3].bytes, candidate(metas[0]).bytes);
    EXPECT_EQ(rows[3].meta, metas[0]);
    EXPECT_TRUE(Cleanup::parseStamp(rows[3].time));
}

TEST_F(RemovalRun, SliceSizes) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 60, client);
    // 60 messages in slices of 25 give 25, 25 and 10. A size of zero or below is taken as 1, since
    // such a slice would otherwise make no progress through the list.
    const QList<std::pair<int, QStringList>> table{
        {25, {"begin 25", "begin 25", "begin 10"}},
        {1, QStringList(3, "begin 1")},
        {0, QStringList(3, "begin 1")},
        {-4, QStringList(3, "begin 1")},
    };
    for (const auto& [size, begins] : table) {
        SCOPED_TRACE(size);
        // Both files are appended to, so a case would otherwise also count the begin records of
        // the cases before it.
        QFile::remove(root + "DELETED.csv");
        QFile::remove(root + ".dovane-delete.wal");
        // Messages trashed by the case before are put back, or the run would find them gone and
        // hold them.
        for (FakeMailClient::Message& m : client.messages)
            m.trashed = false;
        const QList<Cleanup::Candidate> list =
            size == 25 ? candidates(metas) : candidates(metas.mid(0, 3));
        const Cleanup::Outcome out = outcome(run(root, list, client, size, false));
        EXPECT_EQ(out.batches, begins.size());
        EXPECT_EQ(out.deleted, list.size());
        EXPECT_EQ(walShape(root).filter(QRegularExpression("^begin")), begins);
    }
}

TEST_F(RemovalRun, ARepeatedMessageIsTakenOnce) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 2, client);
    QList<std::pair<int, int>> calls;
    const Cleanup::Outcome out = outcome(run(root, candidates({metas[0], metas[1], metas[0]}),
                                             client, 25, true, {}, [&](int done, int total) {
                                                 calls.append({done, total});
                                             }));
    // The repeat is dropped without a trace: it is neither deleted twice nor listed as skipped,
    // and the progress total below is 2, not 3.
    EXPECT_EQ(out.deletedIDs, (QStringList{"1000", "1001"}));
    EXPECT_TRUE(out.skipped.isEmpty());
    EXPECT_EQ(statuses(root),
              (QStringList{"1000 pending", "1001 pending", "1000 deleted", "1001 deleted"}));
    EXPECT_EQ(walShape(root), (QStringList{"begin 2", "intent", "intent", "result deleted",
                                           "result deleted", "end"}));
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST_F(RemovalRun, FileChecksJustBeforeTheBatch) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 5, client);
    // Taken before anything is changed, so the candidates carry the original hashes and sizes that
    // the run must compare with.
    const QList<Cleanup::Candidate> list = candidates(metas);
    PlanExport changed(root);
    for (const Cleanup::Meta& m : metas)
        changed.add(m);
    // 1000: replaced together with its manifest row, so the file test alone would pass.
    Cleanup::Meta other = metas[0];
    other.subject = "Another text";
    const QByteArray replaced = PlanExport::content(other);
    writeFile(root + metas[0].path, replaced);
    // File and manifest now agree with each other, and only the hash carried by the candidate can
    // reveal the replacement.
    changed.rows()[0].sha = PlanExport::sha(replaced);
    changed.rows()[0].bytes = replaced.size();
    // 1001: its file changed under the manifest.
    writeFile(root + metas[1].path, PlanExport::content(metas[1]).replace("body", "BODY"));
    // 1002: no longer listed; 1003: listed twice, the first row differing.
    changed.rows().removeAt(2);
    // With the row of 1002 gone, index 2 is the true row of 1003, and the insertion puts the false
    // one in front of it. Both its size and its hash are wrong; the expected reason, sizeChanged,
    // shows that the size is judged first.
    changed.rows().insert(2, {metas[3].path, 1, "0000", ""});
    changed.write();

    const Cleanup::Outcome out = outcome(run(root, list, client));
    EXPECT_EQ(out.skipped, (QList<Cleanup::Exclusion>{{metas[0].path, Reason::hashChanged},
                                                      {metas[1].path, Reason::hashChanged},
                                                      {metas[2].path, Reason::notInManifest},
                                                      {metas[3].path, Reason::sizeChanged}}));
    EXPECT_EQ(out.deletedIDs, QStringList{"1004"});

    // With the differing row second, the first one counts.
    changed.rows().removeAt(2);
    // The removal has brought the true row back to index 2, and the false one now goes to the end
    // of the manifest.
    changed.rows().append({metas[3].path, 1, "0000", ""});
    changed.write();
    // 1003 was held by the first run and so is still in the mail client, ready to be removed here.
    EXPECT_EQ(outcome(run(root, {list[3]}, client)).deletedIDs, QStringList{"1003"});
}

TEST_F(RemovalRun, AContentDifferenceStopsTheRunBeforeAnyWrite) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 60, client);
    client.content.insert("1024", Cleanup::ContentCheck::mismatch); // last of the first batch
    const Cleanup::Outcome out = outcome(run(root, candidates(metas), client));
    EXPECT_TRUE(out.stoppedForContent);
    // The alert names the message by subject, folder and path, so that a person can find it.
    EXPECT_EQ(out.contentAlerts, (QList<Cleanup::ContentAlert>{
                                     {metas[24].subject, metas[24].folder, metas[24].path}}));
    // 24 messages held with their batch and the differing one. The 35 messages of the later
    // batches are not listed at all. This has to be an assertion that ends the test, because
    // back() needs a list that is not empty.
    ASSERT_EQ(out.skipped.size(), 25);
    EXPECT_EQ(out.skipped.back(), (Cleanup::Exclusion{metas[24].path, Reason::contentMismatch}));
    // 1003 was not a sample and nothing is wrong with it, but it shares a batch with the mismatch.
    EXPECT_EQ(out.skipped.count(Cleanup::Exclusion{metas[3].path, Reason::batchHeld}), 1);
    EXPECT_EQ(out.sampled, 2);
    EXPECT_EQ(client.identityQuestions, 1); // later batches never looked at
    EXPECT_EQ(client.removals, 0);
    EXPECT_FALSE(exists(root + "DELETED.csv"));
    EXPECT_FALSE(exists(root + ".dovane-delete.wal"));
}

TEST_F(RemovalRun, UnjudgedSamplesKeepMessages) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 50, client);
    // First batch: neither sample judged, all held. Second: the last sample unknown.
    client.content.insert("1000", Cleanup::ContentCheck::unknown);
    client.content.insert("1024", Cleanup::ContentCheck::unknown);
    client.content.insert("1049", Cleanup::ContentCheck::unknown);
    const Cleanup::Outcome out = outcome(run(root, candidates(metas), client));
    // All 25 messages of the first batch and 1049 from the second. One judged sample, 1025, is
    // enough for the second batch to go on without the unknown one.
    EXPECT_EQ(out.skipped.size(), 26);
    EXPECT_EQ(out.skipped.count(Cleanup::Exclusion{metas[49].path, Reason::contentUnknown}), 1);
    EXPECT_EQ(out.deleted, 24);
    EXPECT_EQ(out.batches, 1);
    // Samples without an answer are counted as well: two in each batch.
    EXPECT_EQ(out.sampled, 4);
    EXPECT_TRUE(client.inFolder("1049"));
    EXPECT_TRUE(client.inFolder("1010"));
    EXPECT_FALSE(client.inFolder("1030"));
}

TEST_F(RemovalRun, WithoutSamplingNoContentIsAsked) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 3, client);
    // 1000 would be the first sample, so this answer would stop the run if content were asked
    // about.
    client.content.insert("1000", Cleanup::ContentCheck::mismatch);
    const Cleanup::Outcome out = outcome(run(root, candidates(metas), client, 25, false));
    EXPECT_EQ(out.sampled, 0);
    EXPECT_EQ(out.deleted, 3);
}

TEST_F(RemovalRun, AMessageStillThereAfterItsRemovalFailed) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 3, client);
    client.stuck.insert("1001");
    const Cleanup::Outcome out = outcome(run(root, candidates(metas), client));
    EXPECT_EQ(out.deleted, 2);
    EXPECT_EQ(out.failed, 1);
    // The failed message adds nothing to the bytes freed, nor to the ids below.
    EXPECT_EQ(out.bytesFreed, 2 * candidate(metas[0]).bytes);
    EXPECT_EQ(out.deletedIDs, (QStringList{"1000", "1002"}));
    // The first three rows are the pending ones. In the log below, the first four records are
    // begin and three intents.
    EXPECT_EQ(statuses(root).mid(3), (QStringList{"1000 deleted", "1001 failed", "1002 deleted"}));
    EXPECT_EQ(walShape(root).mid(4, 3),
              (QStringList{"result deleted", "result failed", "result deleted"}));
}

TEST_F(RemovalRun, StoppingBeforeABatchOrBeforeItIsWrittenAhead) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 6, client);
    // Asked before each batch and again once it is checked, before it is written ahead: the 4th
    // question is the second batch's, checked.
    int asked = 0;
    // Returning true lets the run go on. Questions 1 and 2 belong to the first batch and 3 to the
    // start of the second; at question 4 the test 4 < 4 fails and the run stops.
    const Cleanup::Outcome out =
        outcome(run(root, candidates(metas), client, 3, true, [&] { return ++asked < 4; }));
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.batches, 1);
    EXPECT_EQ(out.deleted, 3);
    EXPECT_EQ(client.removals, 1);
    for (const QString& id : {"1003", "1004", "1005"})
        EXPECT_TRUE(client.inFolder(id));
    // The second batch was never asked for: nothing of it is written, nothing waits for a result.
    EXPECT_EQ(statuses(root).size(), 6);
    // Just the first batch: 3 pending and 3 deleted rows in the ledger, and begin, 3 intents, 3
    // results and end in the log.
    EXPECT_EQ(walShape(root).size(), 8);
    EXPECT_FALSE(Cleanup::needsRecovery(root));

    // Stopped before a batch: nothing of it.
    asked = 0;
    const Cleanup::Outcome before =
        outcome(run(root, candidates(metas), client, 3, true, [&] { return ++asked < 1; }));
    EXPECT_TRUE(before.cancelled);
    EXPECT_EQ(statuses(root).size(), 6);
}

TEST_F(RemovalRun, NoAnswerAboutPresenceLeavesTheBatchOpen) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 5, client);
    // The first question about which messages still exist gets no answer. It is the one asked
    // after the first batch's removal.
    client.unansweredExistsQuestions = {1};
    const Cleanup::Outcome out = outcome(run(root, candidates(metas), client, 3));
    // Without an answer the three messages count as neither deleted nor failed. The run still goes
    // on to the second batch, and the open batch is counted among the 2.
    EXPECT_EQ(out.unknown, 3);
    EXPECT_EQ(out.batches, 2);
    EXPECT_EQ(out.deleted, 2);
    EXPECT_EQ(statuses(root),
              (QStringList{"1000 pending", "1001 pending", "1002 pending", "1003 pending",
                           "1004 pending", "1003 deleted", "1004 deleted"}));
    // The first batch has neither results nor an end record, which is what marks it as unfinished
    // for a later recovery. Its ledger rows stay pending for the same reason.
    EXPECT_EQ(walShape(root),
              (QStringList{"begin 3", "intent", "intent", "intent", "begin 2", "intent", "intent",
                           "result deleted", "result deleted", "end"}));
    EXPECT_EQ(Cleanup::WAL::unfinished(root).size(), 1);
}

TEST_F(RemovalRun, WriteAheadErrorsEndTheRunBeforeTheMailClient) {
    struct Case {
        const char* name;
        crash::FilePoint point;
        // 1 for a failure to write or sync the ledger, 3 for a failure in the log. Code 2 belongs
        // to rows that cannot be read back, tested further down.
        int code;
        QString description;
        QStringList wal; // what the log holds afterwards
    };
    // The ledger comes first, so its failures leave the log empty. A failed sync leaves the
    // written bytes in the file, hence the full set of records. In the last case 45 bytes are
    // written: 40 for begin's line and 5 for the opening quote and "inte".
    const QList<Case> table{
        {"pending rows not written",
         {{"DELETED.csv", ",\"pending\","}, crash::Action::failWrite, 0, EIO},
         1,
         "ledger",
         {}},
        {"pending rows cut by a full disk",
         {{"DELETED.csv", ",\"pending\","}, crash::Action::failWrite, 100, ENOSPC},
         1,
         "ledger",
         {}},
        {"pending rows not synced",
         {{"DELETED.csv", ",\"pending\","}, crash::Action::failSync, 0, EIO},
         1,
         "ledger",
         {}},
        {"begin not written",
         {{".dovane-delete.wal", "\"begin\","}, crash::Action::failWrite, 0, ENOSPC},
         3,
         "",
         {}},
        // "begin" and the intents go out in one write, synced once.
        {"begin and the intents not synced",
         {{".dovane-delete.wal", "\"begin\","}, crash::Action::failSync, 0, EIO},
         3,
         "",
         {"begin 3", "intent", "intent", "intent"}},
        {"cut in the first intent", // begin's line is 40 bytes
         {{".dovane-delete.wal", "\"intent\","}, crash::Action::failWrite, 45, ENOSPC},
         3,
         "",
         {"begin 3", "inte"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Each case needs a new export, or the ledger and log of the case before would still be
        // there.
        testing_support::clearBase();
        client.messages.clear();
        client.removals = 0;
        const QList<Cleanup::Meta> metas = makeExport(root, 1000, 3, client);
        files.arm(c.point);
        const Cleanup::Execution e = run(root, candidates(metas), client);
        EXPECT_TRUE(files.fired());
        // Disarmed before the first assertion that can leave the test.
        files.disarm();
        ASSERT_TRUE(error(e));
        EXPECT_EQ(error(e)->code, c.code);
        EXPECT_EQ(error(e)->description, c.description);
        EXPECT_EQ(client.removals, 0);
        EXPECT_EQ(walShape(root), c.wal);
    }
}

TEST_F(RemovalRun, ARowTheLedgerCannotReadBackEndsTheRun) {
    QList<Cleanup::Meta> metas = makeExport(root, 1000, 1, client);
    // A folder name longer than any line the ledger's reader takes: the row is written but
    // never read back.
    Cleanup::Meta huge = PlanExport::meta("1001");
    // 1100 * 1024 = 1126400 characters in one field of one row.
    huge.folder = QString(1100 * 1024, u'x');
    PlanExport made(root);
    made.add(metas[0]);
    made.add(huge);
    made.write();
    client.add(huge, PlanExport::content(huge));
    const Cleanup::Execution e = run(root, candidates({metas[0], huge}), client);
    ASSERT_TRUE(error(e));
    EXPECT_EQ(error(e)->code, 2);
    EXPECT_EQ(error(e)->description, "ledger-verify");
    EXPECT_EQ(Cleanup::RunError::domain(), "Dovane.Cleanup");
    EXPECT_EQ(client.removals, 0);
    // Reading the rows back comes between the ledger and the log, so nothing has been announced in
    // the log yet.
    EXPECT_EQ(walShape(root), QStringList());
    EXPECT_EQ(statuses(root), QStringList{"1000 pending"});
}

// A write-ahead failure ends the run, but what its earlier batches did is part of the answer:
// their messages left, counted, and may be purged.
TEST_F(RemovalRun, AWriteAheadErrorKeepsWhatEarlierBatchesDid) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 4, client);
    // The 2 picks the second write of pending rows. With slices of 2 that is the second batch's.
    files.arm({{"DELETED.csv", ",\"pending\",", 2}, crash::Action::failWrite, 0, ENOSPC});
    const Cleanup::Execution e = run(root, candidates(metas), client, 2);
    files.disarm();
    ASSERT_TRUE(error(e));
    EXPECT_EQ(error(e)->code, 1);
    // The outcome is filled in beside the error, so a caller must read both.
    EXPECT_EQ(e.outcome.deleted, 2);
    EXPECT_EQ(e.outcome.batches, 1);
    EXPECT_EQ(e.outcome.deletedIDs, (QStringList{metas[0].outlookID, metas[1].outlookID}));
    EXPECT_EQ(e.outcome.bytesFreed, candidate(metas[0]).bytes + candidate(metas[1]).bytes);
    EXPECT_EQ(client.removals, 1); // the second batch never reached the mail client
}

TEST_F(RemovalRun, AnotherWriterHoldingTheExportKeepsTheRunOut) {
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 2, client);
    // Held until the end of the test, so the run meets a lock that is already taken. It gets the
    // same code as a ledger failure and must not even create the ledger.
    const Cleanup::WriterLock other(root);
    ASSERT_TRUE(other.held());
    const Cleanup::Execution e = run(root, candidates(metas), client);
    ASSERT_TRUE(error(e));
    EXPECT_EQ(error(e)->code, 1);
    EXPECT_FALSE(exists(root + "DELETED.csv"));
    EXPECT_EQ(client.removals, 0);
}

TEST(RemovalOutcome, MergeAddsAndJoins) {
    Cleanup::Outcome a{
        {{"s", "f", "a.eml"}}, false, 2, 3, 1, 0, {{"x.eml", Reason::unread}}, 100, false, 2,
        {"1", "2", "3"}};
    const Cleanup::Outcome b{{{"t", "g", "b.eml"}},        true, 1,    1, 0,    4,
                             {{"y.eml", Reason::flagged}}, 50,   true, 1, {"9"}};
    // Counts are added, lists are joined with a's entries first, and the two flags unset in a
    // become set because they are set in b.
    a.merge(b);
    EXPECT_EQ(a, (Cleanup::Outcome{{{"s", "f", "a.eml"}, {"t", "g", "b.eml"}},
                                   true,
                                   3,
                                   4,
                                   1,
                                   4,
                                   {{"x.eml", Reason::unread}, {"y.eml", Reason::flagged}},
                                   150,
                                   true,
                                   3,
                                   {"1", "2", "3", "9"}}));
}

} // namespace
