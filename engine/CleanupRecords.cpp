/*
 * Converts the removal status and the delete mode to fixed words and back.
 */
#include "engine/CleanupRecords.h"

#include "foundation/EnumText.h"

namespace Cleanup {
namespace {

// Both directions read this one table, so a changed word changes what is produced and what is
// recognised together.
constexpr EnumTexts<Status, 6> statusNames{{
    {Status::pending, "pending"},
    {Status::deleted, "deleted"},
    {Status::purged, "purged"},
    {Status::failed, "failed"},
    {Status::restored, "restored"},
    {Status::emptied, "emptied"},
}};

} // namespace

QString statusText(Status status) {
    return textOf(statusNames, status);
}

std::optional<Status> statusFrom(const QString& text) {
    return valueOf(statusNames, text);
}

QString deleteModeText(DeleteMode mode) {
    return mode == DeleteMode::purge ? QStringLiteral("purge") : QStringLiteral("trash");
}

// The match is exact and case-sensitive: "Trash" or an empty text gives none, not a default mode.
std::optional<DeleteMode> deleteModeFrom(const QString& text) {
    if (text == QLatin1String("trash")) return DeleteMode::trash;
    if (text == QLatin1String("purge")) return DeleteMode::purge;
    return std::nullopt;
}

} // namespace Cleanup
