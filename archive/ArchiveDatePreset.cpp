/*
 * Maps the date presets to their stored texts and back, and works out the time range each one
 * stands for. A single table feeds both lookups, the text keys and the list of presets, so its row
 * order is the list's order. Ranges are computed as local calendar dates and turned into seconds
 * last.
 */
#include "archive/ArchiveDatePreset.h"

#include "foundation/EnumText.h"

#include <algorithm>

namespace {

constexpr EnumTexts<ArchiveDatePreset, 5> presetTexts{{
    {ArchiveDatePreset::any, "any"},
    {ArchiveDatePreset::last30, "last30"},
    {ArchiveDatePreset::last12, "last12"},
    {ArchiveDatePreset::thisYear, "thisYear"},
    {ArchiveDatePreset::custom, "custom"},
}};

// An invalid date becomes an open bound instead of a number; milliseconds survive as a fraction,
// so 1500 ms gives 1.5.
std::optional<double> seconds(const QDateTime& t) {
    if (!t.isValid()) return std::nullopt;
    return double(t.toMSecsSinceEpoch()) / 1000.0;
}

// Asks the calendar for the day's first moment, since a clock change can make a day start later
// than 00:00.
QDateTime startOfDay(const QDateTime& t) {
    return t.isValid() ? t.toLocalTime().date().startOfDay() : QDateTime();
}

} // namespace

QString rawValue(ArchiveDatePreset preset) {
    return textOf(presetTexts, preset);
}

std::optional<ArchiveDatePreset> archiveDatePresetFromRaw(const QString& raw) {
    return valueOf(presetTexts, raw);
}

QString key(ArchiveDatePreset preset) {
    return QStringLiteral("ar.date.") + rawValue(preset);
}

const QList<ArchiveDatePreset>& allArchiveDatePresets() {
    static const QList<ArchiveDatePreset> all = [] {
        QList<ArchiveDatePreset> out;
        for (const auto& entry : presetTexts)
            out.append(entry.first);
        return out;
    }();
    return all;
}

ArchiveDateBounds archiveDateBounds(ArchiveDatePreset preset, const QDateTime& now,
                                    const QDateTime& customFrom, const QDateTime& customTo) {
    const QDateTime local = now.toLocalTime();
    switch (preset) {
    case ArchiveDatePreset::any:
        return {};
    case ArchiveDatePreset::last30:
        // Keeps the time of day: at 15:00 the range begins at 15:00 thirty days earlier, not at
        // midnight.
        return {seconds(local.addDays(-30)), std::nullopt};
    case ArchiveDatePreset::last12:
        // A day the target month lacks moves to that month's last day: 29 February 2024 gives 28
        // February 2023.
        return {seconds(local.addMonths(-12)), std::nullopt};
    case ArchiveDatePreset::thisYear:
        return {seconds(QDate(local.date().year(), 1, 1).startOfDay()), std::nullopt};
    case ArchiveDatePreset::custom: {
        // Both chosen days lie wholly inside the range, whichever order they were picked in.
        const QDateTime earlier = std::min(customFrom, customTo);
        const QDateTime later = std::max(customFrom, customTo);
        const QDateTime end = startOfDay(later);
        // The upper bound is the start of the day after the later date, as `to` is excluded:
        // picking 12 March and then 10 March gives 10 March 00:00 up to 13 March 00:00.
        return {seconds(startOfDay(earlier)),
                end.isValid() ? seconds(end.date().addDays(1).startOfDay()) : std::nullopt};
    }
    }
    return {};
}
