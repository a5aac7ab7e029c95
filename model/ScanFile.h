#pragma once
#include "foundation/Config.h"
#include "foundation/ScanItems.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

// scan.tsv, the engine's report of the scanned mailbox, turned into the lists the screens show:
// folders to label, sent-folder years, sent folders without a year, folders to export and the
// type of each account. Rows that are too short or whose numbers do not read are skipped; a
// count is digits without a sign. A sent folder's total stays at the 64-bit limit.
namespace ScanFile {

using Rows = QList<QStringList>; // each row a list of TAB fields

// The rows of the file: split at every line break, each line at TAB (an empty line is one
// empty field). A missing or unreadable file has no rows.
Rows read(const QString& path);

// Rows other than "F" keep their file order and come first; then the "F" rows of six or more
// fields, by account order (first appearance in the file), role rank, then path part by part in
// name order (a folder before its subfolders), then file order.
Rows ordered(const Rows& rows);

struct Loaded {
    QList<SentItem> sentItems;
    QList<FolderItem> folderItems;
    QList<ExportItem> exportItems;
    QMap<QString, QString> accountTypes;
    QList<UndatedSent> undatedSent;
};

// The lists of ordered rows. `exported`: folder id -> stamp of its latest export; `sentLabel`:
// the shown name of a sent folder.
Loaded load(const Rows& ordered, const QList<ConfigRow>& cfg,
            const QHash<QString, QString>& exported, const QString& sentLabel);

} // namespace ScanFile
