#pragma once
#include "foundation/History.h"

#include <QString>

// What the status box of a history row shows: the status word with its dot, a warning dot
// alone, or nothing; and the word's text key and colour.
namespace HistoryStatus {

enum class Box { word, warningDot, nothing };

struct Look {
    Box box = Box::nothing;
    QString key;  // of the word; empty without one
    QString tone; // of the word and its dot: "error", "warn" or "ok"

    friend bool operator==(const Look&, const Look&) = default;
};

Look of(const HistRow& row);

} // namespace HistoryStatus
