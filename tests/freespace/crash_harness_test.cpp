// The crash harness finds what it is there to find: each invariant is shown broken once.
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupWal.h"
#include "tests/freespace/RemovalFixture.h"

using Cleanup::Status;
using crash::Action;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

class CrashHarness : public RemovalFixture {
protected:
    QString root = exportRoot("A");
    // The mailbox is kept in a file because a forked child's memory dies with it: a client made
    // later on the same path finds what the killed one had moved.
    QString state = baseDir() + "/mail-client.json";
};

TEST_F(CrashHarness, TheMailClientSurvivesADeathInTheMiddleOfABatch) {
    {
        // This client is gone before the fork; the child and the later client each start from the
        // saved mailbox.
        crash::PersistentMailClient client(state);
        makeExport(root, 1000, 4, client);
        ASSERT_TRUE(client.save());
    }
    const crash::Ending ending = crash::runForked([&] {
        crash::PersistentMailClient client(state);
        // Dies in the second deleteBatch after one message: the first call moves 1000, the second
        // moves 1001 and leaves 1002 and 1003.
        client.death = crash::PersistentMailClient::Death{"deleteBatch", 2, 1};
        client.deleteBatch({"1000"});
        client.deleteBatch({"1001", "1002", "1003"});
    });
    EXPECT_EQ(crash::endingText(ending), "killed");
    crash::PersistentMailClient client(state);
    QStringList out;
    for (const FakeMailClient::Message& m : client.messages)
        if (m.trashed) out.append(m.meta.outlookID);
    out.sort();
    EXPECT_EQ(out, (QStringList{"1000", "1001"}));
    EXPECT_EQ(client.messages.value("1003").content, PlanExport::content(PlanExport::meta("1003")));
    EXPECT_EQ(crash::runForked([] {}), crash::Ending::finished);
    // An exception has to end as failed, not as killed, or an error in a child would pass for the
    // planned death.
    EXPECT_EQ(crash::runForked([] { throw std::runtime_error("x"); }), crash::Ending::failed);
}

TEST_F(CrashHarness, TheKillSwitchCutsTheChosenWriteAndKnowsWhatWasSynced) {
    QDir().mkpath(root);
    ASSERT_TRUE(Cleanup::WAL::begin(root, "B1", 1));
    const qint64 synced = files.syncedSize(root + Cleanup::walFile);
    EXPECT_EQ(synced, QFileInfo(root + Cleanup::walFile).size());
    // The second write of an intent is cut after 7 bytes, which are the opening quote and the six
    // letters of the word. The switch is armed before the fork, so that the child inherits it.
    files.arm({{Cleanup::walFile, "\"intent\",", 2}, Action::dieCut, 7});
    const crash::Ending ending = crash::runForked([&] {
        Cleanup::WAL::intent(root, "B1", "1", "a.eml");
        Cleanup::WAL::intent(root, "B1", "2", "b.eml");
    });
    // The child used up its own copy of the switch; in this process it stays armed until this
    // call.
    files.disarm();
    EXPECT_EQ(crash::endingText(ending), "killed");
    EXPECT_EQ(readFile(root + Cleanup::walFile),
              "\"begin\",\"B1\",\"1\"\n\"intent\",\"B1\",\"1\",\"a.eml\"\n\"intent");
    // The child's syncs are its own: here only what this process synced counts.
    EXPECT_EQ(files.syncedSize(root + Cleanup::walFile), synced);
}

TEST_F(CrashHarness, TheGatewayNotesARemovalNotWrittenAhead) {
    FakeMailClient client;
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 2, client);
    const QString violations = baseDir() + "/other-violations.txt";
    crash::AssertingGateway gateway(client, root, files, violations);
    // Only 1000 gets a pending row and an intent written through the log's own functions. 1001
    // gets an unsynced intent and no row, so one request with both ids has to yield exactly one
    // note.
    ASSERT_TRUE(Cleanup::appendLedger(
        root, {{"B1", "2026-03-01 10:00:00", Status::pending, metas[0], "s", 1}}));
    ASSERT_TRUE(Cleanup::WAL::begin(root, "B1", 1) &&
                Cleanup::WAL::intent(root, "B1", "1000", metas[0].path));
    // Written but not synced: appended behind the switch's back.
    QFile log(root + Cleanup::walFile);
    ASSERT_TRUE(log.open(QIODevice::Append));
    log.write(Cleanup::csvLine({"intent", "B1", "1001", metas[1].path}).toUtf8() + '\n');
    log.close();
    gateway.deleteBatch({"1000", "1001"});
    // Requests are counted, not messages: two ids in one call make 1.
    EXPECT_EQ(gateway.removalRequests(), 1);
    EXPECT_EQ(crash::removalsWrittenAhead(violations),
              QStringList{"I6: removal of 1001 without a synced pending row"});
}

TEST_F(CrashHarness, EachInvariantCanFail) {
    FakeMailClient client;
    const QList<Cleanup::Meta> metas = makeExport(root, 1000, 3, client);
    const crash::Mailbox before = client.messages;
    const auto row = [&](int i, Status status) {
        const Cleanup::Candidate c = candidate(metas[i]);
        return Cleanup::LedgerRow{"B1", "2026-03-01 10:00:00", status, c.meta, c.sha, c.bytes};
    };
    // 1000 is recorded in full. 1001 is called deleted while it is still in its folder, which
    // breaks I2 already; I1 asks only about messages that left, so its first check below finds
    // nothing.
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(0, Status::pending), row(0, Status::deleted),
                                             row(1, Status::deleted), row(2, Status::failed)}));
    client.messages["1000"].trashed = true;
    EXPECT_EQ(crash::removedHaveIntactCopies({root}, before, client.messages), QStringList());
    // Gone without a row, and a copy that no longer matches its manifest.
    client.messages.remove("1002");
    writeFile(root + metas[0].path, "changed");
    EXPECT_EQ(crash::removedHaveIntactCopies({root}, before, client.messages),
              (QStringList{"I1: 1000 left its folder without an intact copy and a deleted or "
                           "purged row",
                           "I1: 1002 left its folder without an intact copy and a deleted or "
                           "purged row"}));
    // This check goes from the rows to the mailbox. 1000 passes, being deleted and gone, although
    // its copy was changed: only I1 looks at copies.
    EXPECT_EQ(crash::ledgerMatchesMailbox({root}, client.messages),
              (QStringList{"I2: 1001 is deleted in " + root + " but still in its folder",
                           "I2: 1002 is failed in " + root + " but gone from its folder"}));
    // A pending row left for a recovery: a second one would change the ledger.
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(1, Status::pending)}));
    EXPECT_EQ(crash::secondRecoveryChangesNothing({root}, client, [&] { return client.messages; }),
              (QStringList{"I3: recovery changed " + root + ".dovane-delete.wal",
                           "I3: recovery changed " + root + "DELETED.csv"}));
    EXPECT_EQ(crash::mailboxRestored(before, client.messages).size(), 2); // 1000 and 1002
    client.messages["1000"].trashed = false;
    client.messages.insert("1002", before.value("1002"));
    EXPECT_EQ(crash::mailboxRestored(before, client.messages), QStringList());
    // A restored mailbox may not hold extras either: the same message under a second id counts as
    // one breach.
    FakeMailClient::Message twice = before.value("1001");
    twice.meta.outlookID = "5555"; // imported again beside the one moved back
    client.messages.insert("5555", twice);
    EXPECT_EQ(crash::mailboxRestored(before, client.messages).size(), 1);
}

TEST_F(CrashHarness, OnlyIsolatedTornLines) {
    QDir().mkpath(root);
    const QByteArray header = Cleanup::csvLine(Cleanup::ledgerHeader()).toUtf8() + '\n';
    Cleanup::LedgerRow r{"B1", "2026-03-01 10:00:00", Status::pending, PlanExport::meta("1"), "s",
                         1};
    const QByteArray line = Cleanup::csvLine(Cleanup::ledgerFields(r)).toUtf8() + '\n';
    const QByteArray begin = "\"begin\",\"B1\",\"1\"\n", end = "\"end\",\"B1\"\n";
    // Ledger bytes, log bytes, and the breaches in both files together. A torn record is accepted
    // while it has its line to itself, closed by a line end or last in the file; with another
    // record joined to it, it is not. The cut at 27 falls behind the batch and the time with their
    // commas, 5 + 22 bytes, so that the unknown word stands where the status belongs.
    const QList<std::tuple<const char*, QByteArray, QByteArray, int>> table{
        {"whole", header + line + line, begin + end, 0},
        {"torn, then repaired", header + line.left(40) + '\n' + line, begin.left(5) + '\n' + end,
         0},
        {"a record of an unknown kind or status", header + line.left(27) + "\"gone\",\"x",
         "\"begin\",\"B1\"\n\"ending\",\"B1\"\n", 2},
        {"torn at the end", header + line + line.left(40), begin + end.left(3), 0},
        {"two records on one line", header + line.left(40) + line, begin.left(9) + end, 2},
        {"a second header", header + line + header, begin + "\"begin\",\"B1\",\"1\",\"x\"\n", 2},
        {"no header", line, "\"ending\",\"B1\"\n", 2},
    };
    for (const auto& [name, ledger, log, breaches] : table) {
        SCOPED_TRACE(name);
        // Both files are written anew for each row, since the check reads both and would otherwise
        // count what the row before left.
        writeFile(root + Cleanup::ledgerFile, ledger);
        writeFile(root + Cleanup::walFile, log);
        const QStringList found = crash::filesWellFormed({root});
        EXPECT_EQ(found.size(), breaches) << found.join("\n").toStdString();
    }
}

} // namespace
