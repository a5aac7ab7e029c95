// A purge or a restore killed at each of its steps, in a forked child: a restore run again
// afterwards must leave the mailbox holding its original messages, each once, and well-formed
// files with every message restored. The same for the real stand-in engine killed inside an
// import: every message comes back once, with its categories.
#include "freespace/EngineGateway.h"
#include "freespace/Purge.h"
#include "freespace/RemovalRun.h"
#include "freespace/Restore.h"
#include "tests/freespace/RemovalFixture.h"
#include "tests/freespace/StandInExport.h"

using crash::Action;
using testing_support::baseDir;

namespace {

const QString kLedger = QStringLiteral("DELETED.csv");
const QByteArray kPurged = ",\"purged\",";
const QByteArray kRestored = ",\"restored\",";
// Ids of the export's six messages; the first three are purged before a restore.
const QSet<QString> kHalf{"1000", "1001", "1002"};

// Where the child dies: in the purge or the restore, at a write of the ledger or in a call to
// the mail client.
struct Kill {
    const char* name;
    bool inPurge;
    std::optional<crash::FilePoint> file;
    std::optional<crash::PersistentMailClient::Death> call;
};

QList<Kill> killPoints() {
    const auto ledger = [](const QByteArray& marker, int n, Action action, qint64 bytes = 0) {
        return std::optional(crash::FilePoint{{kLedger, marker, n}, action, bytes});
    };
    using Death = crash::PersistentMailClient::Death;
    // In one slice of 25, the moved messages are marked by the first "restored" write and the
    // imported ones by the second.
    return {
        {"after a purge, before its rows", true, ledger(kPurged, 1, Action::dieBefore), {}},
        {"a purge's rows cut", true, ledger(kPurged, 1, Action::dieCut, 40), {}},
        {"inside a purge", true, {}, Death{"purgeBatch", 1, 2}},
        {"inside a move-back", false, {}, Death{"moveBack", 1, 2}},
        {"after a move-back, before its mark", false, ledger(kRestored, 1, Action::dieBefore), {}},
        {"a move-back's mark cut", false, ledger(kRestored, 1, Action::dieCut, -1), {}},
        {"inside an import", false, {}, Death{"importMessages", 1, 2}},
        {"after an import, before its mark", false, ledger(kRestored, 2, Action::dieBefore), {}},
        {"after an import's mark", false, ledger(kRestored, 2, Action::dieAfterSync), {}},
    };
}

class RestoreCrash : public RemovalFixture {
protected:
    const QString root = exportRoot("A");
    static QString stateFile() { return baseDir() + "/mail-client.json"; }
    static QList<Cleanup::LedgerRow> ledgerRows(const QString& root) {
        return Cleanup::latest(Cleanup::readLedger(root)).values();
    }

    // Six messages exported and removed by a run; for a kill in the restore, half of them
    // purged. Gives the mail client as it was before the removal.
    crash::Mailbox setUpRemoved(bool purgeFirst) {
        testing_support::clearBase();
        crash::PersistentMailClient client(stateFile());
        makeExport(root, 1000, 6, client);
        const crash::Mailbox before = client.messages;
        EXPECT_EQ(outcome(run(root, planned(root), client, 3)).deleted, 6);
        if (purgeFirst) EXPECT_EQ(Cleanup::purge(root, kHalf, client, client).purged, 3);
        EXPECT_TRUE(client.save());
        return before;
    }

    crash::Ending killed(const Kill& kill) {
        if (kill.file) files.arm(*kill.file);
        const crash::Ending ending = crash::runForked([&] {
            crash::PersistentMailClient client(stateFile());
            client.death = kill.call;
            if (kill.inPurge)
                Cleanup::purge(root, kHalf, client, client);
            else
                Cleanup::restore(root, ledgerRows(root), client, client);
        });
        files.disarm();
        return ending;
    }
};

TEST_F(RestoreCrash, RestoringAgainAfterAKillBringsEveryMessageBackOnce) {
    for (const Kill& kill : killPoints()) {
        SCOPED_TRACE(kill.name);
        const crash::Mailbox before = setUpRemoved(!kill.inPurge);
        ASSERT_EQ(crash::endingText(killed(kill)), "killed");

        crash::PersistentMailClient client(stateFile()); // as the child left it
        const Cleanup::RestoreOutcome out =
            Cleanup::restore(root, ledgerRows(root), client, client);
        EXPECT_TRUE(out.notVerified.isEmpty()) << out.notVerified.join(", ").toStdString();
        EXPECT_TRUE(out.problems.isEmpty());
        EXPECT_EQ(crash::mailboxRestored(before, client.messages), QStringList());
        EXPECT_EQ(crash::filesWellFormed({root}), QStringList());
        for (const Cleanup::LedgerRow& row : ledgerRows(root))
            EXPECT_EQ(row.status, Cleanup::Status::restored) << row.meta.outlookID.toStdString();
        if (HasFailure()) return;
    }
}

// Six labeled messages exported, removed and purged through the real stand-in engine, then
// restored by import with the engine killed inside the import; restored again, the mailbox holds
// what it held before the removal, categories included, as after an import never killed.
class ImportCrashStandIn : public StandInExport {
protected:
    // Every message as folder, Message-ID and categories, sorted.
    static QStringList labeled() {
        const Mailbox box(mailbox_fixture::root());
        QStringList out;
        for (const Mailbox::Folder& f : box.folders())
            for (const QString& id : box.messagesIn(f.id))
                out.append(f.pathText() + " | " + MessageHeaders::read(box.filePath(id)).messageID +
                           " | " + box.message(id)->facts.categories.join(','));
        out.sort();
        return out;
    }

    // The export's root, once its messages are out of the mailbox for good.
    QString removedAndPurged() {
        StandInExport::TearDown();
        StandInExport::SetUp();
        mailbox_fixture::folder("work", ".Projects");
        QMap<QString, QStringList> labels;
        for (int i = 0; i < 6; ++i) {
            const QString base = QString("%1.M%1.h").arg(i);
            mailbox_contents::deliver(i % 2 ? ".Projects" : "", base, QString("<m%1@x>").arg(i),
                                      mailbox_fixture::kSpring.addDays(i));
            labels[base] = {"Client", QString("Lot %1").arg(i)};
        }
        learnIds();
        mailbox_fixture::setLabels(labels);
        original_ = labeled();
        const QString root = exportFolders({"work/Inbox", "work/Projects"});
        EngineGateway gateway;
        const QList<Cleanup::Candidate> candidates =
            Cleanup::plan(root, {false, false, 0}, QDateTime::currentDateTime(), true).eligible;
        EXPECT_EQ(Cleanup::execute(root, candidates, gateway).outcome.deleted, 6);
        QSet<QString> ids;
        for (const Cleanup::Candidate& c : candidates)
            ids.insert(c.meta.outlookID);
        EXPECT_EQ(Cleanup::purge(root, ids, gateway, gateway).purged, 6);
        return root;
    }

    static Cleanup::RestoreOutcome restoreAll(const QString& root) {
        EngineGateway gateway;
        return Cleanup::restore(root, Cleanup::latest(Cleanup::readLedger(root)).values(), gateway,
                                gateway);
    }

    QStringList original_; // before the removal
};

TEST_F(ImportCrashStandIn, RestoringAgainAfterTheEngineDiedInAnImportLosesNoCategory) {
    const QString first = removedAndPurged();
    ASSERT_EQ(restoreAll(first).imported, 6);
    const QStringList uninterrupted = labeled();
    ASSERT_EQ(uninterrupted, original_);
    ASSERT_EQ(uninterrupted.filter(",Lot ").size(), 6);
    for (const auto& kill : mailbox_fixture::kImportKills) {
        SCOPED_TRACE(kill.name);
        const QString root = removedAndPurged();
        ASSERT_FALSE(root.isEmpty());
        faults(kill.fault);
        EXPECT_EQ(restoreAll(root).imported, 0); // the engine died before it answered
        QFile::remove(mailbox_fixture::root() + "/standin-faults.tsv");

        const Cleanup::RestoreOutcome out = restoreAll(root);
        EXPECT_EQ(out.skippedDuplicate, 2); // delivered before the engine died
        EXPECT_EQ(out.imported, 4);
        EXPECT_TRUE(out.notVerified.isEmpty()) << out.notVerified.join(", ").toStdString();
        EXPECT_EQ(labeled(), uninterrupted);
        EXPECT_EQ(mailbox_contents::statuses(root), QStringList(6, "restored"));
    }
}

// A kept Message-ID row that gives a file still in the folder the Message-ID of a purged
// message: the engine reads that file before it calls the purged message back, so the restore
// imports it and the ledger says so.
TEST_F(ImportCrashStandIn, AKeptMessageIdThatLiesAboutAFileNeverMakesARestoreSkipAMessage) {
    const QString root = removedAndPurged();
    ASSERT_FALSE(root.isEmpty());
    mailbox_contents::deliver("", "late.M9.h", "<late@x>", mailbox_fixture::kSpring.addDays(9));
    // Asked once, the engine keeps each folder's Message-IDs.
    EngineGateway gateway;
    ASSERT_EQ(gateway.presentIdentities(Cleanup::latest(Cleanup::readLedger(root)).values()),
              QSet<QString>());
    const QString kept = mailbox_fixture::root() + "/identities/" +
                         mailbox_fixture::folderIds().value("work/Inbox") + ".tsv";
    const QByteArray rows = testing_support::readFile(kept);
    ASSERT_TRUE(rows.contains("late@x")) << rows.toStdString();
    testing_support::writeFile(kept, QByteArray(rows).replace("late@x", "m0@x"));

    const Cleanup::RestoreOutcome out = restoreAll(root);
    EXPECT_EQ(out.imported, 6);
    EXPECT_EQ(out.skippedDuplicate, 0);
    QStringList expected = original_ + QStringList{"Inbox | late@x | "};
    expected.sort();
    EXPECT_EQ(labeled(), expected);
    EXPECT_EQ(mailbox_contents::statuses(root), QStringList(6, "restored"));
}

} // namespace
