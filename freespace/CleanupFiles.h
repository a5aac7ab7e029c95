#pragma once
#include "freespace/CleanupFields.h"
#include "freespace/CleanupRecords.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

// The files of an export that the free-space side reads, and the removal ledger it appends to.
// `root` is the export folder and ends with "/". Files are read through the safe reader of
// regular files (a link, FIFO or device reads as unreadable); the line-based ones line by line.
namespace Cleanup {

// Hands each row of MANIFEST.csv after its header (the records with at least three fields) to
// `row`, in file order, reading record by record with bounded memory; quoted fields may span
// lines here. A record that is not valid UTF-8 or longer than 1 MiB is skipped alone: the
// number skipped is logged, and the messages of such rows count as not in the manifest. False
// when the file is missing or unreadable.
bool forEachManifestRow(const QString& root, const std::function<void(ManifestRow&&)>& row);

// Every row of MANIFEST.csv, as forEachManifestRow reads them; none when the file is missing or
// unreadable.
std::optional<QList<ManifestRow>> readManifest(const QString& root);

// MANIFEST-META.csv: the NFC form of each path -> its metadata, a later line replacing an
// earlier one for the same path; lines that are damaged or hold fewer than 11 fields are left
// out. Empty when the file is missing or unreadable.
QHash<QString, Meta> readMeta(const QString& root);

// The rows of DELETED.csv in file order; the header, damaged lines and lines that are not a
// complete row are left out. A ledger that lost its header loses no row to it. Empty when the
// file is missing or unreadable. With `from`, only the rows from that byte offset on: what was
// appended since the ledger had that size.
QList<LedgerRow> readLedger(const QString& root, qint64 from = 0);

// The ledger's size in bytes; 0 when it is missing.
qint64 ledgerSize(const QString& root);

// Each mail-client id (NFC) to its last row; rows handed over are moved, not copied.
QHash<QString, LedgerRow> latest(const QList<LedgerRow>& rows);
QHash<QString, LedgerRow> latest(QList<LedgerRow>&& rows);

// latest(readLedger(root, from)), read without holding every row: a long ledger costs memory for
// its messages, not for its rows. Empty when the ledger is missing or unreadable.
QHash<QString, LedgerRow> readLatest(const QString& root, qint64 from = 0);

// The same, but none when DELETED.csv is there and cannot be read (a link, a FIFO, a folder, no
// permission): what was removed from such an export is unknown, which is not the same as nothing.
std::optional<QHash<QString, LedgerRow>> tryReadLatest(const QString& root, qint64 from = 0);

// True when the latest state keeps the message out of its folder: pending, deleted, purged or
// emptied.
bool countsAsRemoved(Status status);

// The messages whose latest row says they left the mail client for good or for Deleted Items
// (deleted, purged, emptied): what relies on this export alone. None when DELETED.csv is there
// and cannot be read: then any number of them may rely on it.
std::optional<int> removedFromMailClient(const QString& root);

// Appends the rows to DELETED.csv durably (a new ledger starts with its header). True only when
// every step succeeded; an empty list still creates, repairs and syncs. A row with a line feed
// in a field is refused whole (false, nothing written): it would tear its own line.
bool appendLedger(const QString& root, const QList<LedgerRow>& rows);

} // namespace Cleanup
