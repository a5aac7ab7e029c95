// A purge killed at each of its steps, in a forked child: the next settling of the export (the
// review's) gives every message the mail client took away for good its "purged" row, leaves the
// others "deleted", closes the purge, and a later purge asks again only for what is still in
// Deleted Items. A purge whose engine alone dies settles that batch itself.
#include "freespace/Purge.h"
#include "freespace/Recovery.h"
#include "tests/freespace/RemovalFixture.h"

using Cleanup::Status;
using crash::Action;
using testing_support::baseDir;

namespace {

// Where the child dies: at a write of the ledger or the log, or in the mail client's purge.
struct PurgeKill {
    const char* name;
    std::optional<crash::FilePoint> file;
    std::optional<crash::PersistentMailClient::Death> call;
};

QList<PurgeKill> purgeKills() {
    const auto at = [](const char* file, const QByteArray& marker, Action action,
                       qint64 bytes = 0) {
        return std::optional(crash::FilePoint{{file, marker, 1}, action, bytes});
    };
    using Death = crash::PersistentMailClient::Death;
    return {
        {"before the purge is logged ahead",
         at(".dovane-delete.wal", "\"begin\",\"P", Action::dieBefore),
         {}},
        {"with its intents cut",
         at(".dovane-delete.wal", "\"intent\",\"P", Action::dieCut, -20),
         {}},
        {"inside the mail client's purge", {}, Death{"purgeBatch", 1, 3}},
        {"after the purge, before its rows",
         at("DELETED.csv", ",\"purged\",", Action::dieBefore),
         {}},
        {"its rows cut", at("DELETED.csv", ",\"purged\",", Action::dieCut, 40), {}},
        {"after its rows, before their results",
         at("DELETED.csv", ",\"purged\",", Action::dieAfterSync),
         {}},
        {"its results and end cut",
         at(".dovane-delete.wal", "\"end\",\"P", Action::dieCut, -5),
         {}},
    };
}

class PurgeCrash : public RemovalFixture {
protected:
    const QString root = exportRoot("A");
    static QString stateFile() { return baseDir() + "/mail-client.json"; }

    // Six messages exported and moved to Deleted Items by a run.
    void setUpRemoved() {
        testing_support::clearBase();
        crash::PersistentMailClient client(stateFile());
        makeExport(root, 1000, 6, client);
        EXPECT_EQ(outcome(run(root, planned(root), client, 3)).deleted, 6);
        EXPECT_TRUE(client.save());
    }

    QSet<QString> all() const {
        QSet<QString> ids;
        for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root))
            ids.insert(row.meta.outlookID);
        return ids;
    }

    // A message the mail client no longer holds is "purged", one still in Deleted Items
    // "deleted".
    QStringList rowsAgree(const crash::Mailbox& now) const {
        QStringList out;
        for (const Cleanup::LedgerRow& row : Cleanup::readLatest(root)) {
            const bool held = now.contains(row.meta.outlookID);
            const Status expected = held ? Status::deleted : Status::purged;
            if (row.status != expected)
                out.append(row.meta.outlookID + " is " + Cleanup::statusText(row.status) +
                           (held ? " but still in Deleted Items" : " but gone for good"));
        }
        return out;
    }
};

TEST_F(PurgeCrash, SettlingAfterAKillRecordsWhatWasPurgedAndAPurgeFinishesTheRest) {
    for (const PurgeKill& kill : purgeKills()) {
        SCOPED_TRACE(kill.name);
        setUpRemoved();
        if (kill.file) files.arm(*kill.file);
        const crash::Ending ending = crash::runForked([&] {
            crash::PersistentMailClient client(stateFile());
            client.death = kill.call;
            Cleanup::purge(root, all(), client, client);
        });
        files.disarm();
        ASSERT_EQ(crash::endingText(ending), "killed");

        crash::PersistentMailClient client(stateFile()); // as the child left it
        Cleanup::settle(root, client);
        EXPECT_FALSE(Cleanup::needsRecovery(root));
        EXPECT_EQ(rowsAgree(client.messages), QStringList());
        EXPECT_EQ(crash::filesWellFormed({root}), QStringList());
        // Settling again changes nothing.
        EXPECT_EQ(
            crash::secondRecoveryChangesNothing({root}, client, [&] { return client.messages; }),
            QStringList());

        const int left = int(client.messages.size());
        const Cleanup::PurgeOutcome again = Cleanup::purge(root, all(), client, client);
        EXPECT_EQ(again, (Cleanup::PurgeOutcome{left, {}}));
        EXPECT_TRUE(client.messages.isEmpty());
        EXPECT_EQ(rowsAgree(client.messages), QStringList());
        if (HasFailure()) return;
    }
}

// The engine of a purge dies in its first batch once it has purged `after` of its messages,
// before it answers: the program goes on without an answer.
class EngineDiesBeforeItsAnswer final : public Cleanup::PurgeGateway {
public:
    EngineDiesBeforeItsAnswer(crash::PersistentMailClient& client, int after)
        : client_(client), after_(after) {}

    std::optional<QSet<QString>> purgeBatch(const QList<Cleanup::Meta>& metas) override {
        if (died_) return client_.purgeBatch(metas);
        died_ = true;
        client_.purgeBatch(metas.mid(0, after_));
        return std::nullopt;
    }

private:
    crash::PersistentMailClient& client_;
    const int after_;
    bool died_ = false;
};

// The purge settles such a batch at once: killed once its engine did the whole batch, it ends
// as the uninterrupted purge; earlier, what is left is purged by the next purge.
TEST_F(PurgeCrash, AnEngineKilledBeforeItsAnswerEndsAsTheUninterruptedPurge) {
    setUpRemoved();
    crash::PersistentMailClient whole(stateFile());
    const Cleanup::PurgeOutcome uninterrupted = Cleanup::purge(root, all(), whole, whole, 3);
    ASSERT_EQ(uninterrupted, (Cleanup::PurgeOutcome{6, {}}));
    for (const int after : {3, 1, 0}) {
        SCOPED_TRACE("killed after " + std::to_string(after) + " of 3");
        setUpRemoved();
        crash::PersistentMailClient client(stateFile());
        EngineDiesBeforeItsAnswer engine(client, after);
        const Cleanup::PurgeOutcome out = Cleanup::purge(root, all(), engine, client, 3);
        EXPECT_EQ(out.purged, 3 + after);
        EXPECT_EQ(out.skipped.size(), 3 - after);
        for (const Cleanup::Exclusion& x : out.skipped)
            EXPECT_EQ(x.reason, Cleanup::Reason::unreadableDestination);
        if (after == 3) EXPECT_EQ(out, uninterrupted);
        EXPECT_FALSE(Cleanup::needsRecovery(root));
        EXPECT_EQ(rowsAgree(client.messages), QStringList());
        EXPECT_EQ(crash::filesWellFormed({root}), QStringList());

        const Cleanup::PurgeOutcome again = Cleanup::purge(root, all(), client, client, 3);
        EXPECT_EQ(again, (Cleanup::PurgeOutcome{3 - after, {}}));
        EXPECT_TRUE(client.messages.isEmpty());
        EXPECT_EQ(rowsAgree(client.messages), QStringList());
        if (HasFailure()) return;
    }
}

} // namespace
