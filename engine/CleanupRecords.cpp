#include "engine/CleanupRecords.h"

#include <array>
#include <utility>

namespace Cleanup {
namespace {

constexpr std::array<std::pair<Status, const char*>, 6> statusNames{{
    {Status::pending, "pending"},
    {Status::deleted, "deleted"},
    {Status::purged, "purged"},
    {Status::failed, "failed"},
    {Status::restored, "restored"},
    {Status::emptied, "emptied"},
}};

} // namespace

QString statusText(Status status) {
    for (const auto& [value, name] : statusNames)
        if (value == status) return QLatin1String(name);
    return {};
}

std::optional<Status> statusFrom(const QString& text) {
    for (const auto& [value, name] : statusNames)
        if (text == QLatin1String(name)) return value;
    return std::nullopt;
}

QString deleteModeText(DeleteMode mode) {
    return mode == DeleteMode::purge ? QStringLiteral("purge") : QStringLiteral("trash");
}

std::optional<DeleteMode> deleteModeFrom(const QString& text) {
    if (text == QLatin1String("trash")) return DeleteMode::trash;
    if (text == QLatin1String("purge")) return DeleteMode::purge;
    return std::nullopt;
}

} // namespace Cleanup
