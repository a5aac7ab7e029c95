#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The date filters of the archive list, in the order the date menu offers them.
enum class ArchiveDatePreset { any, last30, last12, thisYear, custom };

// Stored texts: "any", "last30", "last12", "thisYear", "custom".
QString rawValue(ArchiveDatePreset preset);
std::optional<ArchiveDatePreset> archiveDatePresetFromRaw(const QString& raw);
// The title's text key: "ar.date." followed by the stored text.
QString key(ArchiveDatePreset preset);
const QList<ArchiveDatePreset>& allArchiveDatePresets();

// The time range of a preset in seconds since 1970, `from` included, `to` excluded; a bound is
// none when the preset leaves it open or the calendar gives no date for it. Calendar steps
// use the local time zone of `now`.
struct ArchiveDateBounds {
    std::optional<double> from;
    std::optional<double> to;
    bool operator==(const ArchiveDateBounds&) const = default;
};
ArchiveDateBounds archiveDateBounds(ArchiveDatePreset preset, const QDateTime& now,
                                    const QDateTime& customFrom, const QDateTime& customTo);
