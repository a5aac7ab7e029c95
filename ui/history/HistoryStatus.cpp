/*
 * Maps a history row to its status box: a row that isn't an export and has no status is settled by
 * its ok flag at once, and for the rest a recognised status outranks that flag.
 */
#include "ui/history/HistoryStatus.h"

#include "model/HistoryRows.h"

namespace HistoryStatus {

Look of(const HistRow& row) {
    // Export rows always say how they ended; other rows only when they carry a status.
    if (row.kind != HistoryRows::exportKind && row.status == HistoryRows::noStatus)
        return row.ok ? Look{} : Look{Box::warningDot, {}, QStringLiteral("warn")};
    switch (row.status) {
    case HistoryRows::canceled:
        return {Box::word, QStringLiteral("hist.s.canceled"), QStringLiteral("error")};
    case HistoryRows::interrupted:
        return {Box::word, QStringLiteral("hist.s.interrupted"), QStringLiteral("warn")};
    case HistoryRows::finished:
        return {Box::word, QStringLiteral("hist.s.finished"), QStringLiteral("ok")};
    // A status outside the three above, on an export or another kind, leaves the word to the ok
    // flag.
    default:
        break;
    }
    return row.ok ? Look{Box::word, QStringLiteral("hist.verified"), QStringLiteral("ok")}
                  : Look{Box::word, QStringLiteral("hist.incomplete"), QStringLiteral("warn")};
}

} // namespace HistoryStatus
