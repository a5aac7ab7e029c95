// The rows a restore started in the archive hands to the restore run: each message's metadata
// with its latest ledger status, and the messages that lack what a restore needs.
#include "archive/ArchiveModel.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "tests/support/TestHome.h"

#include <QDir>

namespace {

using testing_support::baseDir;
using testing_support::writeFile;

Cleanup::Meta meta(const QString& path, const QString& id, const QString& account) {
    Cleanup::Meta m;
    m.path = path;
    m.outlookID = id;
    m.account = account;
    m.folder = QStringLiteral("Inbox");
    return m;
}

Cleanup::LedgerRow ledgerRow(const Cleanup::Meta& m, Cleanup::Status status) {
    Cleanup::LedgerRow row;
    row.batch = QStringLiteral("b1");
    row.time = QStringLiteral("2026-03-01 10:00:00");
    row.status = status;
    row.meta = m;
    return row;
}

TEST_F(HomeTest, RestoreRowsTakeTheLatestLedgerStatusAndCountWhatLacksMetadata) {
    const QString root = baseDir() + QStringLiteral("/exports/E/");
    QDir().mkpath(root);
    const Cleanup::Meta removedTwice = meta("Inbox/1.eml", "1", "Acc");
    const Cleanup::Meta noAccount = meta("Inbox/2.eml", "2", "");
    const Cleanup::Meta neverRemoved = meta("Inbox/4.eml", "4", "Acc");
    QString text = Cleanup::csvLine(Cleanup::metaHeader()) + u'\n';
    for (const Cleanup::Meta& m : {removedTwice, noAccount, neverRemoved})
        text += Cleanup::csvLine(Cleanup::metaFields(m)) + u'\n';
    writeFile(root + QStringLiteral("MANIFEST-META.csv"), text.toUtf8());
    ASSERT_TRUE(Cleanup::appendLedger(root, {ledgerRow(removedTwice, Cleanup::Status::deleted),
                                             ledgerRow(removedTwice, Cleanup::Status::restored),
                                             ledgerRow(removedTwice, Cleanup::Status::deleted)}));

    const ArchiveModel::RestoreChoice choice = ArchiveModel::restoreChoice(
        root, {"Inbox/4.eml", "Inbox/1.eml", "Inbox/2.eml", "Inbox/3.eml"});
    ASSERT_EQ(choice.rows.size(), 2);
    // In the order asked; a message the ledger never saw was never taken out of the mail client.
    EXPECT_EQ(choice.rows[0].meta.path, "Inbox/4.eml");
    EXPECT_EQ(choice.rows[0].status, Cleanup::Status::restored);
    EXPECT_EQ(choice.rows[1].meta.path, "Inbox/1.eml");
    EXPECT_EQ(choice.rows[1].status, Cleanup::Status::deleted); // the last row wins
    EXPECT_TRUE(choice.rows[1].batch.isEmpty());
    EXPECT_EQ(choice.rows[1].bytes, 0);
    EXPECT_EQ(choice.noMeta, 2); // no account, and no record at all

    // Without metadata every message lacks it.
    const ArchiveModel::RestoreChoice bare =
        ArchiveModel::restoreChoice(baseDir() + QStringLiteral("/none/"), {"a.eml", "b.eml"});
    EXPECT_TRUE(bare.rows.isEmpty());
    EXPECT_EQ(bare.noMeta, 2);
}

} // namespace
