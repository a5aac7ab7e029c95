// Purging half of an export's removed messages and restoring all of them, against the real
// stand-in engine: the mailbox ends holding each original message once, in its own folder.
#include "freespace/EngineGateway.h"
#include "freespace/Purge.h"
#include "freespace/RemovalRun.h"
#include "freespace/Restore.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/freespace/StandInExport.h"

#include <algorithm>

namespace fx = mailbox_fixture;
using Cleanup::LedgerRow;
using Cleanup::Status;
using mailbox_contents::deliver;
using mailbox_contents::messages;

namespace {

using mailbox_fixture::kSpring;

class RestoreStandIn : public StandInExport {
protected:
    // Every message of the export taken out of its folder by a removal run; their ids.
    static QStringList removeAll(const QString& root, EngineGateway& gateway) {
        const QList<Cleanup::Candidate> candidates =
            Cleanup::plan(root, {false, false, 0}, QDateTime::currentDateTime(), true).eligible;
        const Cleanup::Execution run = Cleanup::execute(root, candidates, gateway);
        EXPECT_EQ(run.error, std::nullopt);
        QStringList ids;
        for (const Cleanup::Candidate& c : candidates)
            ids.append(c.meta.outlookID);
        return ids;
    }

    static QList<LedgerRow> latestRows(const QString& root) {
        return Cleanup::latest(Cleanup::readLedger(root)).values();
    }
};

TEST_F(RestoreStandIn, PurgeHalfThenRestoreAll) {
    fx::folder("work", ".Projects");
    deliver("", "1.M1.h", "<one@x>", kSpring);
    deliver("", "2.M2.h", "<two@x>", kSpring.addDays(1));
    deliver("", "3.M3.h", "", kSpring.addDays(2)); // known by received time and subject
    deliver(".Projects", "4.M4.h", "<four@x>", kSpring.addDays(3));
    deliver(".Projects", "5.M5.h", "", kSpring.addDays(4));
    deliver(".Projects", "6.M6.h", "<six@x>", kSpring.addDays(5));
    learnIds();
    const QStringList original = messages();
    ASSERT_EQ(original.size(), 6);
    const QString root = exportFolders({"work/Inbox", "work/Projects"});
    ASSERT_FALSE(root.isEmpty());

    EngineGateway gateway;
    QStringList ids = removeAll(root, gateway);
    ASSERT_EQ(ids.size(), 6);
    EXPECT_EQ(gateway.existsBatch(ids), QSet<QString>()); // out of their folders

    std::sort(ids.begin(), ids.end());
    const QSet<QString> half(ids.begin(), ids.begin() + 3);
    const Cleanup::PurgeOutcome purged = Cleanup::purge(root, half, gateway, gateway);
    EXPECT_EQ(purged, (Cleanup::PurgeOutcome{3, {}}));

    const Cleanup::RestoreOutcome out = Cleanup::restore(root, latestRows(root), gateway, gateway);
    EXPECT_EQ(out.movedBack, 3);
    EXPECT_EQ(out.imported, 3);
    EXPECT_EQ(out.skippedDuplicate, 0);
    EXPECT_TRUE(out.problems.isEmpty());
    EXPECT_TRUE(out.notVerified.isEmpty()) << out.notVerified.join(", ").toStdString();
    EXPECT_EQ(messages(), original);
    for (const LedgerRow& row : latestRows(root))
        EXPECT_EQ(row.status, Status::restored) << row.meta.path.toStdString();

    // Restored again, every message is found where it is: nothing comes in twice.
    const Cleanup::RestoreOutcome again =
        Cleanup::restore(root, latestRows(root), gateway, gateway);
    EXPECT_EQ(again.skippedDuplicate, 6);
    EXPECT_EQ(again.imported + again.movedBack, 0);
    EXPECT_EQ(messages(), original);
    EXPECT_EQ(QDir(testing_support::baseDir() + "/tmp")
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

// A message without a Message-ID whose row lost its received time cannot be asked about: the
// mail client could not say that it is already back, so it is left out of import and told.
TEST_F(RestoreStandIn, AMessageWithoutIdentityIsNotImportedAgain) {
    deliver("", "1.M1.h", "", kSpring);
    deliver("", "2.M2.h", "<two@x>", kSpring.addDays(1));
    learnIds();
    const QStringList original = messages();
    const QString root = exportFolders({"work/Inbox"});
    ASSERT_FALSE(root.isEmpty());
    EngineGateway gateway;
    const QStringList ids = removeAll(root, gateway);
    ASSERT_EQ(ids.size(), 2);
    ASSERT_EQ(Cleanup::purge(root, {ids.begin(), ids.end()}, gateway, gateway).purged, 2);
    QList<LedgerRow> rows = latestRows(root);
    const auto bare = std::find_if(rows.begin(), rows.end(),
                                   [](const LedgerRow& r) { return r.meta.messageID.isEmpty(); });
    ASSERT_NE(bare, rows.end());
    // It is back already, by an import whose mark was never written.
    ASSERT_EQ(gateway.importMessages({{*bare, root + bare->meta.path}}).size(), 1);
    bare->meta.received.clear();

    const Cleanup::RestoreOutcome out = Cleanup::restore(root, rows, gateway, gateway);
    EXPECT_EQ(out.unidentified, QStringList{bare->meta.path});
    EXPECT_EQ(out.imported, 1);
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(messages(), original); // each once
}

} // namespace
