#pragma once
#include "foundation/History.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the history views show of the events of history.tsv: one row per event they can word,
// with its kind, text, outcome, status and location. The history tab, the history CSV and the
// pro dashboard all take their rows from here, so every view of the history agrees.
namespace HistoryRows {

// HistRow::kind
enum Kind : int { labeling = 1, exportKind = 2, scan = 3, warning = 4, freeSpace = 5 };
// HistRow::status
enum Status : int { noStatus = 0, finished = 1, interrupted = 2, canceled = 3 };

// Whether a file or folder exists at a path: the reveal-path test. It may block on a volume
// that hangs, so it never runs on the main thread.
using Exists = std::function<bool(const QString& path)>;

// The kind of the row that an event of `type` with first value `a` gives; none when the event
// gives no row. Needs no more of the event, so a long history is sorted by kind cheaply.
std::optional<int> kindOf(const QString& type, const QString& a);

// The text of an event of the ten regular types (labeling, scans, exports, free space,
// restores and label changes); none for any other type, "canceled" and "warn" included.
std::optional<QString> eventText(const HistoryEvent& e);

// The text of a "warn" event: its warning's text with the value in place, and its error code.
QString warnText(const HistoryEvent& e);

// A path shortened for display: the iCloud Drive folder by name, the home folder as "~".
QString prettyPath(const QString& path);

// The row of one event, or none when the event gives no row. An export row's reveal path is
// its folder when `exists` finds it there; without `exists` it stays empty.
std::optional<HistRow> rowOf(const HistoryEvent& e, const Exists& exists = {});

// The rows of `events` (oldest first, as history.tsv holds them), newest first: the events in
// reverse order, stamps never compared.
QList<HistRow> historyRows(const QList<HistoryEvent>& events, const Exists& exists = {});

} // namespace HistoryRows
