// A purge or a restore killed at each of its steps, in a forked child: a restore run again
// afterwards must leave the mailbox holding its original messages, each once, and well-formed
// files with every message restored.
#include "freespace/Purge.h"
#include "freespace/Restore.h"
#include "tests/freespace/RemovalFixture.h"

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

} // namespace
