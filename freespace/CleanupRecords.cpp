/*
 * Defines equality for the exported-message records and the two-way texts of Status and
 * DeleteMode. Records nest: a ledger row compares its Meta through Meta's own operator. Each enum
 * has one table, used for writing and for reading back.
 */
#include "freespace/CleanupRecords.h"

#include "foundation/EnumText.h"
#include "freespace/CleanupText.h"

namespace Cleanup {
namespace {

constexpr EnumTexts<Status, 6> statusNames{{
    {Status::pending, "pending"},
    {Status::deleted, "deleted"},
    {Status::purged, "purged"},
    {Status::failed, "failed"},
    {Status::restored, "restored"},
    {Status::emptied, "emptied"},
}};

constexpr EnumTexts<DeleteMode, 2> deleteModeNames{{
    {DeleteMode::trash, "trash"},
    {DeleteMode::purge, "purge"},
}};

} // namespace

// Every field counts, so this is not an identity test: the same message with another flag or
// folder compares unequal.
bool Meta::operator==(const Meta& o) const {
    return sameText(path, o.path) && sameText(outlookID, o.outlookID) &&
           sameText(messageID, o.messageID) && sameText(account, o.account) &&
           sameText(folder, o.folder) && sameText(folderID, o.folderID) &&
           sameTexts(categories, o.categories) && isRead == o.isRead && flag == o.flag &&
           sameText(received, o.received) && sameText(subject, o.subject);
}

bool ManifestRow::operator==(const ManifestRow& o) const {
    return sameText(path, o.path) && bytes == o.bytes && sameText(sha, o.sha) &&
           sameText(messageID, o.messageID);
}

// Batch and time count too, so two rows telling the same state of the same message in different
// batches differ.
bool LedgerRow::operator==(const LedgerRow& o) const {
    return sameText(batch, o.batch) && sameText(time, o.time) && status == o.status &&
           meta == o.meta && sameText(sha, o.sha) && bytes == o.bytes;
}

QString statusText(Status status) {
    return textOf(statusNames, status);
}

// Gives an empty optional for a text outside the table, which callers must handle.
std::optional<Status> statusFrom(const QString& text) {
    return valueOf(statusNames, text);
}

QString deleteModeText(DeleteMode mode) {
    return textOf(deleteModeNames, mode);
}

std::optional<DeleteMode> deleteModeFrom(const QString& text) {
    return valueOf(deleteModeNames, text);
}

} // namespace Cleanup
