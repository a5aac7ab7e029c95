// Restoring removed messages into a mail client held in memory, from an export folder on disk.
#include "freespace/CleanupFiles.h"
#include "freespace/Recovery.h"
#include "freespace/Restore.h"
#include "freespace/WriterLock.h"
#include "platform/FileOpsDouble.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/Immutable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using Cleanup::Exclusion;
using Cleanup::LedgerRow;
using Cleanup::Reason;
using Cleanup::RestoreOutcome;
using Cleanup::RestoreProgress;
using Cleanup::Status;
using ProgressPhase = Cleanup::RestoreProgress::Phase;
using testing_support::baseDir;

namespace {

// The fake mail client behind a restore gateway that records what each call was asked, and
// whose move-back words a test may choose.
class Recorder final : public Cleanup::RestoreGateway {
public:
    // Keeps a reference, so the client has to outlive the recorder; the fixture declares it first.
    explicit Recorder(FakeMailClient& client) : client_(client) {}

    // One inner list per call, in the order given, so tests can check both how rows were sliced
    // and how they were sorted.
    QList<QStringList> moved, asked, imported; // paths per call
    QStringList files;                         // the files the mail client was told to import
    // Left empty, the client itself answers. A function set here takes the client's place, so it
    // has to change the client's messages too if its words are to be true.
    std::function<QHash<QString, QString>(const QList<LedgerRow>&)> moveBackAnswer;

    // False leaves the presence question without an answer, which is not the same as the answer
    // that nothing is there.
    bool answersPresence = true;

    std::optional<QSet<QString>> presentIdentities(const QList<LedgerRow>& rows) override {
        // Recorded before the answer is held back, so a test can see that the question was put
        // even when it got none.
        asked.append(paths(rows));
        if (!answersPresence) return std::nullopt;
        return client_.presentIdentities(rows);
    }
    QHash<QString, QString> importMessages(const QList<Cleanup::ImportItem>& items) override {
        QList<LedgerRow> rows;
        for (const Cleanup::ImportItem& item : items) {
            rows.append(item.row);
            // Kept apart from the row's own path, because the client is handed a copy of the
            // message file under another name.
            files.append(item.emlPath);
        }
        imported.append(paths(rows));
        return client_.importMessages(items);
    }
    QSet<QString> verifyImported(const QList<Cleanup::VerifyItem>& items) override {
        return client_.verifyImported(items);
    }
    QHash<QString, QString> moveBack(const QList<LedgerRow>& rows) override {
        moved.append(paths(rows));
        return moveBackAnswer ? moveBackAnswer(rows) : client_.moveBack(rows);
    }

private:
    // Rows are named by path because a row may come without an id.
    static QStringList paths(const QList<LedgerRow>& rows) {
        QStringList out;
        for (const LedgerRow& r : rows)
            out.append(r.meta.path);
        return out;
    }
    FakeMailClient& client_;
};

// Each test writes messages and their ledger rows with message(), reads the rows back with
// ledgerRows(), restores them and compares three things: the outcome, the calls the recorder saw,
// and the state left in ledger and client. The outcome alone would not show a message that came
// back twice, which is why copiesOf() is asked so often.
class RestoreTest : public HomeTest {
protected:
    // An exported message of `account`/`folder`, recorded in the ledger with `status`; the mail
    // client keeps it in Deleted Items when it was moved there.
    Cleanup::Meta message(const QString& id, Status status, const QString& account = "Work",
                          const QString& folder = "Inbox", const QString& messageID = "-") {
        Cleanup::Meta m = PlanExport::meta(id);
        m.account = account;
        m.folder = folder;
        // Derived from account and folder, so messages of one folder share an id between 1 and
        // 1000 and copiesOf() can compare by it.
        m.folderID = QString::number(qHash(account + "/" + folder) % 1000 + 1);
        m.path = account + "/" + folder + "/" + id + ".eml";
        // The dash keeps the id that meta() gave; an empty string is a value of its own and leaves
        // the message without a Message-ID.
        if (messageID != "-") m.messageID = messageID;
        e.add(m);
        e.write();
        EXPECT_TRUE(e.record(m, status));
        // In the other states the client does not hold the message: a purged one is gone from it,
        // and a test that needs a failed or restored one in its folder adds it itself.
        if (status == Status::deleted || status == Status::emptied) {
            client.add(m, PlanExport::content(m));
            client.messages[m.outlookID].trashed = true;
        }
        return m;
    }
    // Rows come back in the order of the metas, not of the ledger, and hold each message's last
    // recorded state.
    QList<LedgerRow> ledgerRows(const QList<Cleanup::Meta>& metas) const {
        const QHash<QString, LedgerRow> last = Cleanup::latest(Cleanup::readLedger(e.root()));
        QList<LedgerRow> rows;
        for (const Cleanup::Meta& m : metas)
            rows.append(last.value(m.outlookID));
        return rows;
    }
    Status stateOf(const Cleanup::Meta& m) const {
        return Cleanup::latest(Cleanup::readLedger(e.root())).value(m.outlookID).status;
    }
    // How many messages in the client's folders (not Deleted Items) are this one.
    int copiesOf(const Cleanup::Meta& m) const {
        // Compared by folder and identity, because a message that was imported need not have the
        // id the ledger knows.
        int n = 0;
        for (const FakeMailClient::Message& x : client.messages)
            n += !x.trashed && x.meta.folderID == m.folderID &&
                 FakeMailClient::identity(x.meta) == FakeMailClient::identity(m);
        return n;
    }
    // The client is passed twice: behind the recorder for moving, asking and importing, and
    // directly for settling what an interrupted removal left. By default nothing asks the restore
    // to stop.
    RestoreOutcome restore(const QList<LedgerRow>& rows, int chunk = 25,
                           const Cleanup::ShouldContinue& goOn = {}) {
        return Cleanup::restore(e.root(), rows, gateway, client, chunk, {}, goOn);
    }

    PlanExport e{baseDir() + "/Dovane-Export_2026-03-14_0930/"};
    FakeMailClient client;
    Recorder gateway{client};
};

// The identity decides what counts as the same message. A Message-ID wins even when time and
// subject are there; without one the two are joined after "fp:", and a bar inside the subject
// stays as it is. A message with none of the three gives "fp:|", which tells it from no other such
// message.
TEST(RestoreIdentity, MessageIdElseReceivedAndSubject) {
    Cleanup::Meta m;
    m.messageID = "<a@x>";
    m.received = "2020-01-01 10:00:00";
    m.subject = "Hi | there";
    EXPECT_EQ(Cleanup::identity(m), "<a@x>");
    m.messageID.clear();
    EXPECT_EQ(Cleanup::identity(m), "fp:2020-01-01 10:00:00|Hi | there");
    EXPECT_EQ(Cleanup::identity(Cleanup::Meta()), "fp:|");
}

// With nothing to restore there is still one progress report, all zero, so a listener is not left
// waiting for the first one.
TEST_F(RestoreTest, EmptyRowsReportOnceAndDoNothing) {
    QList<RestoreProgress> reports;
    const RestoreOutcome out = Cleanup::restore(
        e.root(), {}, gateway, client, 25, [&](const RestoreProgress& p) { reports.append(p); });
    EXPECT_EQ(out, RestoreOutcome());
    EXPECT_EQ(reports, QList<RestoreProgress>{RestoreProgress()});
}

// Seven messages in mixed order are sorted by account, then folder, and within a folder stay as
// given: 12 before 15 in Home/b. Move-backs go first, in calls of their own. The five imports are
// cut into slices of 2, 2 and 1 across folder borders, so the second holds 15 of Home/b and 13 of
// Work/Archive.
TEST_F(RestoreTest, ProcessingOrderIsAccountFolderThenGiven) {
    QList<Cleanup::Meta> metas;
    metas << message("11", Status::purged, "Work", "Inbox")
          << message("12", Status::purged, "Home", "b")
          << message("13", Status::purged, "Work", "Archive")
          << message("14", Status::purged, "Home", "a")
          << message("15", Status::purged, "Home", "b")
          << message("16", Status::deleted, "Work", "Inbox")
          << message("17", Status::deleted, "Home", "a");
    const RestoreOutcome out = restore(ledgerRows(metas), 2);
    EXPECT_EQ(out.imported, 5);
    EXPECT_EQ(out.movedBack, 2);
    EXPECT_EQ(gateway.moved, (QList<QStringList>{{"Home/a/17.eml", "Work/Inbox/16.eml"}}));
    EXPECT_EQ(gateway.imported, (QList<QStringList>{{"Home/a/14.eml", "Home/b/12.eml"},
                                                    {"Home/b/15.eml", "Work/Archive/13.eml"},
                                                    {"Work/Inbox/11.eml"}}));
    for (const Cleanup::Meta& m : metas) {
        EXPECT_EQ(stateOf(m), Status::restored) << m.path.toStdString();
        EXPECT_EQ(copiesOf(m), 1) << m.path.toStdString();
    }
}

TEST_F(RestoreTest, WithoutAnAnswerAboutWhatIsBackNothingIsImportedAndTheRowsStay) {
    QList<Cleanup::Meta> metas;
    for (int i = 1; i <= 3; ++i)
        metas << message(QString::number(40 + i), Status::purged);
    // The first message is already back, by an import whose mark was never written.
    client.add(metas[0], PlanExport::content(metas[0]));
    // The copy that is back carries another id than the ledger knows, so it is put under 990 and
    // can be recognised by its identity alone.
    client.messages[metas[0].outlookID].meta.outlookID = "990";
    client.messages.insert("990", client.messages.take(metas[0].outlookID));

    gateway.answersPresence = false;
    const RestoreOutcome stopped = restore(ledgerRows(metas), 2);
    EXPECT_TRUE(stopped.unanswered);
    EXPECT_FALSE(stopped.stopped); // no one asked it to stop
    EXPECT_EQ(stopped.imported, 0);
    // All three, including the two whose question got no answer: importing them without knowing
    // would have doubled the first message.
    EXPECT_EQ(stopped.remaining.size(), 3);
    EXPECT_TRUE(gateway.imported.isEmpty());
    EXPECT_EQ(copiesOf(metas[0]), 1);

    gateway.answersPresence = true;
    // Now the copy under 990 is recognised and its row marked restored without an import, which
    // leaves two to import.
    const RestoreOutcome goneOn = restore(ledgerRows(metas), 2);
    EXPECT_EQ(goneOn.imported, 2);
    EXPECT_EQ(goneOn.skippedDuplicate, 1);
    for (const Cleanup::Meta& m : metas) {
        EXPECT_EQ(copiesOf(m), 1) << m.path.toStdString();
        EXPECT_EQ(stateOf(m), Status::restored) << m.path.toStdString();
    }
}

// One row for each answer a move-back can get. Moved rows (21, 26) are done. An unknown or missing
// word (22, 23) leaves open where the message is, so the row is reported and not imported. Gone
// and changed (24, 25) fall through to import, where 27 is waiting already.
TEST_F(RestoreTest, MoveBackWords) {
    QList<Cleanup::Meta> metas;
    for (int i = 1; i <= 5; ++i)
        metas << message(QString::number(20 + i), Status::deleted);
    const Cleanup::Meta emptied = message("26", Status::emptied);
    Cleanup::Meta noId = message("27", Status::deleted);
    gateway.moveBackAnswer = [&](const QList<LedgerRow>& rows) {
        QHash<QString, QString> words{
            {"21", "moved"}, {"22", "unknown"}, {"24", "gone"}, {"25", "changed"}, {"26", "moved"}};
        for (const LedgerRow& r : rows) // the client does what the words say
            if (words.value(r.meta.outlookID) == "moved")
                client.messages[r.meta.outlookID].trashed = false;
            else if (words.value(r.meta.outlookID) == "gone")
                client.messages.remove(r.meta.outlookID);
        return words; // no word for 23
    };
    QList<LedgerRow> rows = ledgerRows(metas + QList<Cleanup::Meta>{emptied, noId});
    rows.back().meta.outlookID.clear(); // without an id it can only be imported

    QList<RestoreProgress> reports;
    const RestoreOutcome out = Cleanup::restore(
        e.root(), rows, gateway, client, 25, [&](const RestoreProgress& p) { reports.append(p); });
    EXPECT_EQ(out.movedBack, 2);
    EXPECT_EQ(out.notVerified, (QStringList{metas[1].path, metas[2].path}));
    // "gone" and "changed" are imported, as is the row without an id; "changed" stays in Deleted
    // Items in this client, so its copy comes back beside it.
    EXPECT_EQ(out.imported, 3);
    EXPECT_EQ(gateway.moved.size(), 1);
    // Six of the seven: the row without an id is not asked about.
    EXPECT_EQ(gateway.moved[0].size(), 6);
    // Those whose move-back failed join the others of their folder, after them.
    EXPECT_EQ(gateway.imported, (QList<QStringList>{{noId.path, metas[3].path, metas[4].path}}));
    EXPECT_EQ(stateOf(metas[0]), Status::restored);
    EXPECT_EQ(stateOf(emptied), Status::restored);
    // Uncertain rows keep their state in the ledger, so a later restore can take them up again.
    EXPECT_EQ(stateOf(metas[1]), Status::deleted);
    EXPECT_EQ(stateOf(metas[2]), Status::deleted);
    // One at the start, one after the move-back slice and one after the import slice.
    ASSERT_EQ(reports.size(), 3);
    // Done is 4: two moved and two uncertain. The gone and changed rows are not counted until the
    // import has dealt with them, which brings it to 7.
    EXPECT_EQ(reports[1], (RestoreProgress{4, 7, 0, 2, 0, 0, ProgressPhase::moving}));
    EXPECT_EQ(reports[2], (RestoreProgress{7, 7, 3, 2, 0, 2, ProgressPhase::importing}));
    EXPECT_TRUE(out.remaining.isEmpty());
}

// An empty answer stands for a call that failed, after which the messages may have been moved or
// not. An import could make a second copy, so both are reported instead. They count as processed,
// hence left is 0.
TEST_F(RestoreTest, AFailedMoveBackCallLeavesTheSliceUncertain) {
    const Cleanup::Meta a = message("31", Status::deleted), b = message("32", Status::deleted);
    gateway.moveBackAnswer = [](const QList<LedgerRow>&) { return QHash<QString, QString>(); };
    const RestoreOutcome out = restore(ledgerRows({a, b}));
    EXPECT_EQ(out.notVerified, (QStringList{a.path, b.path}));
    EXPECT_EQ(out.left, 0);
    EXPECT_TRUE(gateway.imported.isEmpty());
    EXPECT_EQ(stateOf(a), Status::deleted);
}

// By their ledger state none of the three is waiting in Deleted Items, so no move is tried. One
// presence question covers them all because they fit in one slice of 25.
TEST_F(RestoreTest, OnlyRemovedMessagesAreAskedToMoveBack) {
    const Status statuses[] = {Status::purged, Status::failed, Status::restored};
    QList<Cleanup::Meta> metas;
    for (int i = 0; i < 3; ++i)
        metas << message(QString::number(40 + i), statuses[i]);
    restore(ledgerRows(metas));
    EXPECT_TRUE(gateway.moved.isEmpty());
    EXPECT_EQ(gateway.asked.size(), 1);
}

// The first pair shares a Message-ID within one slice, the second pair across two slices of one
// row and in different folders. In both pairs the first is imported and the second skipped.
TEST_F(RestoreTest, DuplicatesWithinAndAcrossSlices) {
    const Cleanup::Meta first = message("51", Status::purged, "Work", "Inbox", "<same@x>");
    const Cleanup::Meta second = message("52", Status::purged, "Work", "Inbox", "<same@x>");
    RestoreOutcome out = restore(ledgerRows({first, second}));
    EXPECT_EQ(out.imported, 1);
    EXPECT_EQ(out.skippedDuplicate, 1);
    EXPECT_EQ(stateOf(first), Status::restored);
    // The skipped twin gets no mark: the copy that came back is the first row's.
    EXPECT_EQ(stateOf(second), Status::purged);
    EXPECT_EQ(copiesOf(first), 1);

    const Cleanup::Meta third = message("53", Status::purged, "Work", "Sent", "<other@x>");
    const Cleanup::Meta fourth = message("54", Status::purged, "Work", "Trips", "<other@x>");
    out = restore(ledgerRows({third, fourth}), 1);
    EXPECT_EQ(out.imported, 1);
    EXPECT_EQ(out.skippedDuplicate, 1);
    // The fourth message led to no import call, so the last one recorded is still the third's.
    EXPECT_EQ(gateway.imported.back(), QStringList{third.path});
}

TEST_F(RestoreTest, WhatIsAlreadyThereIsNotImportedAgain) {
    // Back in its folder by hand: moved or purged, marked restored; failed or restored rows are
    // only counted.
    const Cleanup::Meta moved = message("61", Status::deleted);
    const Cleanup::Meta purged = message("62", Status::purged);
    const Cleanup::Meta failed = message("63", Status::failed);
    const Cleanup::Meta restored = message("64", Status::restored);
    // Taken out of Deleted Items, so the copy added to its folder below is the one the client has.
    client.messages.remove(moved.outlookID);
    for (const Cleanup::Meta& m : {moved, purged, failed, restored}) {
        Cleanup::Meta copy = m;
        // A new id, such as 961 for 61, so the copy has to be found by its identity and not by the
        // ledger's id.
        copy.outlookID = "9" + m.outlookID;
        client.add(copy);
    }
    const qsizetype rowsBefore = Cleanup::readLedger(e.root()).size();
    const RestoreOutcome out = restore(ledgerRows({moved, purged, failed, restored}));
    EXPECT_EQ(out.skippedDuplicate, 4);
    EXPECT_EQ(out.imported, 0);
    EXPECT_TRUE(gateway.imported.isEmpty());
    EXPECT_EQ(stateOf(moved), Status::restored);
    EXPECT_EQ(stateOf(purged), Status::restored);
    EXPECT_EQ(stateOf(failed), Status::failed);
    // One mark each for the moved and the purged row; the failed and the restored one add nothing
    // to the ledger.
    EXPECT_EQ(Cleanup::readLedger(e.root()).size(), rowsBefore + 2);
}

TEST_F(RestoreTest, WithoutMessageIdTheReceivedTimeAndSubjectTell) {
    const Cleanup::Meta there = message("71", Status::purged, "Work", "Inbox", "");
    const Cleanup::Meta twinA = message("72", Status::purged, "Work", "Notes", "");
    // Built by hand because it has to take over another message's folder and subject before it is
    // written.
    Cleanup::Meta twin = PlanExport::meta("73");
    twin.messageID.clear();
    twin.folder = twinA.folder;
    twin.folderID = twinA.folderID;
    twin.path = "Work/Notes/73.eml";
    twin.subject = twinA.subject; // the same received time and subject
    e.add(twin);
    e.write();
    ASSERT_TRUE(e.record(twin, Status::purged));
    Cleanup::Meta inClient = there;
    inClient.outlookID = "9071";
    client.add(inClient);

    const RestoreOutcome out = restore(ledgerRows({there, twinA, twin}));
    EXPECT_EQ(out.skippedDuplicate, 1);
    // Twins by Message-ID are cut to one, but messages that share just a time and a subject may be
    // different ones, and dropping one would lose it.
    EXPECT_EQ(out.imported, 2); // two of one key in one slice are both imported
    EXPECT_EQ(copiesOf(there), 1);
    EXPECT_EQ(copiesOf(twin), 2);
}

TEST_F(RestoreTest, CopiesThatFailTheirCheckAreProblems) {
    const Cleanup::Meta missing = message("81", Status::purged);
    const Cleanup::Meta dropped = message("82", Status::purged);
    const Cleanup::Meta fine = message("83", Status::purged);
    // Two ways to fail: the first message loses its file, and the second, at index 1 of the
    // manifest, loses its line there while its file stays.
    QFile::remove(e.root() + missing.path);
    e.rows().removeAt(1);
    e.write();
    const RestoreOutcome out = restore(ledgerRows({missing, dropped, fine}));
    // A bad copy costs that message alone; the third one of the same slice is still imported.
    EXPECT_EQ(out.problems, (QList<Exclusion>{{missing.path, Reason::fileMissing},
                                              {dropped.path, Reason::notInManifest}}));
    EXPECT_EQ(out.imported, 1);
    EXPECT_EQ(copiesOf(fine), 1);
}

// The mail client opens what it imports by name, later: it gets a copy outside the export, made
// from the file as it was opened beneath the export, and the copy is gone once it imported it.
// A folder reached through a link is refused, even one that stays inside the export.
TEST_F(RestoreTest, TheMailClientImportsCopiesNeverPathsInsideTheExport) {
    const Cleanup::Meta plain = message("85", Status::purged);
    const Cleanup::Meta linked = message("86", Status::purged, "Work", "Sent");
    // The second message's path still leads to its unchanged file, but now through a link. That is
    // enough to refuse it, and it is reported as a missing file.
    ASSERT_TRUE(QDir().rename(e.root() + "Work/Sent", e.root() + "Elsewhere"));
    ASSERT_TRUE(QFile::link(e.root() + "Elsewhere", e.root() + "Work/Sent"));
    const RestoreOutcome out = restore(ledgerRows({plain, linked}));
    EXPECT_EQ(out.problems, (QList<Exclusion>{{linked.path, Reason::fileMissing}}));
    EXPECT_EQ(out.imported, 1);
    ASSERT_EQ(gateway.files.size(), 1);
    EXPECT_FALSE(gateway.files[0].startsWith(e.root())) << gateway.files[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(gateway.files[0]));
    EXPECT_EQ(copiesOf(plain), 1);
    // What arrived holds the bytes of the exported file, although it was read from the copy.
    for (const FakeMailClient::Message& m : client.messages)
        if (!m.trashed) EXPECT_EQ(m.content, PlanExport::content(plain));
}

// Slices of one row keep three steps apart: a move-back, an import and the import's twin. The
// client does its part, but the ledger cannot take the mark, so neither message is counted as
// restored and both are reported as not verified.
TEST_F(RestoreTest, AFailedMarkIsNotVerified) {
    const Cleanup::Meta moved = message("91", Status::deleted);
    const Cleanup::Meta imported = message("92", Status::purged, "Work", "Inbox", "<92@x>");
    const Cleanup::Meta again = message("93", Status::purged, "Work", "Inbox", "<92@x>");
    ASSERT_TRUE(Cleanup::WriterLock(e.root()).held()); // the lock's file exists beforehand
    RestoreOutcome out;
    {
        // Lives for this block alone, so the ledger is read with ordinary file access in the
        // checks that follow.
        platform::FileOpsDouble ops;
        ops.fail(platform::FileOpsDouble::Step::write, 0);
        out = restore(ledgerRows({moved, imported, again}), 1);
    }
    EXPECT_EQ(out.movedBack, 0);
    EXPECT_EQ(out.imported, 0);
    EXPECT_EQ(out.notVerified, (QStringList{moved.path, imported.path}));
    // Imported all the same, so its twin is not imported a second time.
    EXPECT_EQ(out.skippedDuplicate, 1);
    EXPECT_EQ(copiesOf(imported), 1);
    EXPECT_EQ(stateOf(moved), Status::deleted);
}

TEST_F(RestoreTest, WhatAnInterruptedRemovalLeftIsSettledFirst) {
    const Cleanup::Meta moved = message("101", Status::deleted);
    const Cleanup::Meta stayed = message("102", Status::deleted);
    const Cleanup::Meta done = message("103", Status::deleted);
    // Read before the ledger changes below, so restore() is given rows that are out of date and
    // has to go by the ledger as it is now.
    const QList<LedgerRow> rows = ledgerRows({moved, stayed, done});
    // Since the rows were read, a removal run wrote ahead for the first two and died: the first
    // went to Deleted Items, the second never left its folder. The third was restored.
    ASSERT_TRUE(e.record(moved, Status::pending, "2026-03-09 10:00:00"));
    ASSERT_TRUE(e.record(stayed, Status::pending, "2026-03-09 10:00:00"));
    client.messages[stayed.outlookID].trashed = false;
    ASSERT_TRUE(e.record(done, Status::restored, "2026-03-09 10:00:00"));
    client.messages[done.outlookID].trashed = false;

    const RestoreOutcome out = restore(rows);
    EXPECT_EQ(out.movedBack, 1);
    // The one that never left and the one restored earlier are both found in their folders.
    EXPECT_EQ(out.skippedDuplicate, 2);
    EXPECT_TRUE(out.notVerified.isEmpty());
    EXPECT_EQ(gateway.moved, QList<QStringList>{{moved.path}});
    EXPECT_TRUE(gateway.imported.isEmpty());
    for (const Cleanup::Meta& m : {moved, stayed, done})
        EXPECT_EQ(copiesOf(m), 1) << m.path.toStdString();
    EXPECT_EQ(stateOf(moved), Status::restored);
    // Settled as failed, because the removal of this message did not happen; being found in its
    // folder does not turn that into restored.
    EXPECT_EQ(stateOf(stayed), Status::failed);
    EXPECT_FALSE(Cleanup::needsRecovery(e.root()));
}

TEST_F(RestoreTest, APendingRowTheMailClientCannotSettleIsNeitherMovedNorImported) {
    const Cleanup::Meta pending = message("104", Status::deleted);
    ASSERT_TRUE(e.record(pending, Status::pending, "2026-03-09 10:00:00"));
    // With these questions unanswered it stays open whether the message left its folder. Moving or
    // importing it would be a guess, so it is reported, takes part in neither step and stays
    // pending for a later try.
    client.unansweredExistsQuestions = {1, 2};
    const RestoreOutcome out = restore(ledgerRows({pending}));
    EXPECT_EQ(out.notVerified, QStringList{pending.path});
    EXPECT_EQ(out.left, 0);
    EXPECT_TRUE(gateway.moved.isEmpty());
    EXPECT_TRUE(gateway.asked.isEmpty());
    EXPECT_EQ(copiesOf(pending), 0);
    EXPECT_EQ(stateOf(pending), Status::pending);
}

TEST_F(RestoreTest, ChunksBelowOneAreOne) {
    QList<Cleanup::Meta> metas;
    for (int i = 0; i < 3; ++i)
        metas << message(QString::number(110 + i), Status::purged);
    // A slice of no rows would not carry the restore forward, so the size is raised to 1. Three
    // rows then give three presence questions, in the second round too, where they are already
    // restored.
    for (const int chunk : {0, -2}) {
        gateway.asked.clear();
        restore(ledgerRows(metas), chunk);
        EXPECT_EQ(gateway.asked.size(), 3) << chunk;
    }
}

TEST_F(RestoreTest, StopsOnlyBeforeASlice) {
    QList<Cleanup::Meta> metas;
    for (int i = 0; i < 3; ++i)
        metas << message(QString::number(120 + i), Status::purged);
    // Refused before the first slice, so nothing is asked or imported and the paths all come back
    // in processing order.
    RestoreOutcome out = restore(ledgerRows(metas), 1, [] { return false; });
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.left, 3);
    EXPECT_EQ(out.remaining, (QStringList{metas[0].path, metas[1].path, metas[2].path}));
    EXPECT_TRUE(gateway.asked.isEmpty());

    // Asked before each of the three slices: a stop during the last one changes nothing.
    int asked = 0;
    out = restore(ledgerRows(metas), 1, [&] { return ++asked <= 3; });
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.imported, 3);
}

TEST_F(RestoreTest, AnotherWriterKeepsItFromStarting) {
    const Cleanup::Meta m = message("131", Status::purged);
    // Held through the call below, in the role of another run that is writing to the export.
    const Cleanup::WriterLock other(e.root());
    ASSERT_TRUE(other.held());
    const RestoreOutcome out = restore(ledgerRows({m}));
    EXPECT_EQ(out.blocked, Cleanup::Blocked::busy);
    EXPECT_FALSE(out.stopped); // not the user's stop
    // The row is handed back so that the caller can try again once the lock is free.
    EXPECT_EQ(out.remaining, QStringList{m.path});
    EXPECT_TRUE(gateway.asked.isEmpty());
}

// An export that cannot be written (a read-only copy or mount) is restored into all the same:
// what is back is counted, and the outcome says the ledger could not record it.
TEST_F(RestoreTest, AnExportThatCannotBeWrittenIsRestoredWithoutItsLedger) {
    const Cleanup::Meta moved = message("141", Status::deleted);
    const Cleanup::Meta imported = message("142", Status::purged);
    // Kept to show below that the ledger did not change by a byte.
    const QByteArray ledger = testing_support::readFile(e.root() + "DELETED.csv");
    // Where the folder cannot be frozen the test is skipped, since passing would prove nothing
    // about a read-only export.
    if (!testing_support::freezeFolder(e.root(), true))
        GTEST_SKIP() << "the export cannot be made read-only here";
    const RestoreOutcome out = restore(ledgerRows({moved, imported}));
    // Lifted right after the call, because the second restore below has to write its marks.
    ASSERT_TRUE(testing_support::freezeFolder(e.root(), false));
    // Here blocked does not mean that nothing was done: it gives the reason why the two rows went
    // unrecorded.
    EXPECT_EQ(out.blocked, Cleanup::Blocked::readOnly);
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(out.movedBack, 1);
    EXPECT_EQ(out.imported, 1);
    EXPECT_EQ(out.unrecorded, 2);
    EXPECT_TRUE(out.notVerified.isEmpty());
    EXPECT_EQ(copiesOf(moved), 1);
    EXPECT_EQ(copiesOf(imported), 1);
    EXPECT_EQ(testing_support::readFile(e.root() + "DELETED.csv"), ledger);
    EXPECT_FALSE(QFile::exists(e.root() + Cleanup::walFile));

    // Restored again once it can be written: nothing comes back twice, and the ledger catches up.
    const RestoreOutcome again = restore(ledgerRows({moved, imported}));
    // The ledger still had both as removed. The client knows they are back, so they are skipped
    // and this time marked.
    EXPECT_EQ(again.skippedDuplicate, 2);
    EXPECT_EQ(copiesOf(moved), 1);
    EXPECT_EQ(copiesOf(imported), 1);
    EXPECT_EQ(stateOf(moved), Status::restored);
    EXPECT_EQ(stateOf(imported), Status::restored);
}

// A ledger that is there but cannot be read says nothing of what is removed: nothing is done.
TEST_F(RestoreTest, AnUnreadableLedgerKeepsItFromStarting) {
    const Cleanup::Meta m = message("151", Status::purged);
    // Read while the ledger is still a file; the call below gets its rows from before.
    const QList<LedgerRow> rows = ledgerRows({m});
    QFile::remove(e.root() + "DELETED.csv");
    // A named pipe keeps the ledger's name taken, so this is not the case of an export that has no
    // ledger yet.
    ASSERT_EQ(::mkfifo(QFile::encodeName(e.root() + "DELETED.csv").constData(), 0600), 0);
    const RestoreOutcome out = restore(rows);
    EXPECT_EQ(out.blocked, Cleanup::Blocked::unreadableLedger);
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(out.remaining, QStringList{m.path});
    EXPECT_TRUE(gateway.asked.isEmpty());
    EXPECT_EQ(copiesOf(m), 0);
}

// Stopped after each slice and continued with what was left, a restore ends as one run does.
TEST(RestoreContinued, ReachesTheEndStateOfOneRun) {
    // One export with a client of its own, so the two runs share nothing.
    struct Side {
        QString root;
        FakeMailClient client;
        QList<LedgerRow> rows;
    };
    const auto prepare = [](Side& s) {
        PlanExport e(s.root);
        QList<Cleanup::Meta> metas;
        for (int i = 0; i < 9; ++i) {
            Cleanup::Meta m = PlanExport::meta(QString::number(200 + i));
            // Odd numbers go to Inbox and even ones to Archive, so sorting by folder really
            // changes the given order.
            m.folder = i % 2 ? "Inbox" : "Archive";
            m.folderID = i % 2 ? "7" : "8";
            m.path = m.folder + "/" + m.outlookID + ".eml";
            // 204 in Archive takes the Message-ID of 201 in Inbox, so one of the two has to be
            // skipped in either run.
            if (i == 4) m.messageID = "<201@x>"; // a twin of another message
            e.add(m);
            metas.append(m);
        }
        e.write();
        for (int i = 0; i < 9; ++i) {
            // 200, 203 and 206 are in Deleted Items and can be moved back; the other six are
            // purged and need an import.
            const Status status = i % 3 == 0 ? Status::deleted : Status::purged;
            e.record(metas[i], status);
            if (status == Status::deleted) {
                s.client.add(metas[i], PlanExport::content(metas[i]));
                s.client.messages[metas[i].outlookID].trashed = true;
            }
        }
        // Each message has a single row so far, so the ledger can be taken as it is.
        for (const LedgerRow& r : Cleanup::readLedger(s.root))
            s.rows.append(r);
    };
    // What both sides have to agree on: the last state of each message in the ledger, and the
    // folder, identity and trashed flag of each one in the client. The client's own ids are left
    // out, as the two runs need not hand them out alike. Sorted, because a hash has no fixed
    // order.
    const auto endState = [](const Side& s) {
        QStringList out;
        for (const LedgerRow& r : Cleanup::latest(Cleanup::readLedger(s.root)))
            out.append(r.meta.outlookID + "=" + Cleanup::statusText(r.status));
        for (const FakeMailClient::Message& m : s.client.messages)
            out.append(m.meta.folderID + ":" + FakeMailClient::identity(m.meta) +
                       (m.trashed ? " trashed" : ""));
        out.sort();
        return out;
    };

    Side once{baseDir() + "/once/", {}, {}}, stepped{baseDir() + "/stepped/", {}, {}};
    prepare(once);
    prepare(stepped);
    Recorder g1(once.client), g2(stepped.client);
    const RestoreOutcome all = Cleanup::restore(once.root, once.rows, g1, once.client, 2);

    QList<LedgerRow> rows = stepped.rows;
    int passes = 0, imported = 0, movedBack = 0, duplicates = 0;
    // The limit ends the loop if a pass makes no progress.
    while (!rows.isEmpty() && passes < 20) {
        ++passes;
        int slices = 0;
        // The first question gets a yes and the second a no, so each pass does one slice and stops
        // before the next.
        const RestoreOutcome out = Cleanup::restore(stepped.root, rows, g2, stepped.client, 2, {},
                                                    [&] { return slices++ < 1; });
        imported += out.imported;
        movedBack += out.movedBack;
        duplicates += out.skippedDuplicate;
        EXPECT_EQ(out.left, out.remaining.size());
        QList<LedgerRow> next;
        // The outcome gives back paths, so the rows are picked out by path and keep their earlier
        // order.
        for (const LedgerRow& r : rows)
            if (out.remaining.contains(r.meta.path)) next.append(r);
        rows = next;
    }
    // Shows that the work was really split. In slices of 2 the three move-backs take two and the
    // six purged messages three, one slice to a pass.
    EXPECT_GT(passes, 3);
    EXPECT_EQ(endState(stepped), endState(once));
    EXPECT_EQ(imported, all.imported);
    EXPECT_EQ(movedBack, all.movedBack);
    EXPECT_EQ(duplicates, all.skippedDuplicate);
    // 3 moved back and 5 imported make 8 of the 9 messages; the ninth is the twin, skipped because
    // its Message-ID had already come back.
    EXPECT_EQ(all.movedBack, 3);
    EXPECT_EQ(all.imported, 5);
}

} // namespace
