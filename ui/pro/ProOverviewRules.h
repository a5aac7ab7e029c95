#pragma once
#include "foundation/History.h"
#include "model/ExportLines.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class Model;
class CleanupModel;

// The figures of the pro overview, from the model, the free-space controller and the history.
namespace ProOverviewRules {

// "—", "Today", "Yesterday" or "{n} days ago" for a stored stamp; a stamp in the future is today.
QString ago(const Model& m, const QString& stamp, const QDateTime& now);

// Messages moved out per "yyyy-MM" month key, from the "cleanup" events: the first value read
// as a signed decimal, 0 when it is not one.
using MonthTotals = QHash<QString, qint64>;
void addEvent(MonthTotals& totals, const HistoryEvent& e);

struct Bar {
    QString label; // "Jan" ... "Dec", always English
    qint64 value = 0;

    friend bool operator==(const Bar&, const Bar&) = default;
};
// The six months up to `now`'s, oldest first; a month without a total counts 0.
QList<Bar> movedByMonth(const MonthTotals& totals, const QDateTime& now);

// One stage card. `dot`: "ok", "warn" or "neutral"; `footTone`: "mute", "ok", "warn" or
// "secondary" (muted).
struct StageCard {
    QString title;
    QString big;
    QString caption;
    QString foot;
    QString footTone;
    QString dot;
    QString tab; // the tab a click opens, as its raw value

    friend bool operator==(const StageCard&, const StageCard&) = default;
};

// What the cards read besides the models: the newest free-space row's stamp ("" for none).
struct Inputs {
    QString latestFreeStamp;
    QDateTime now;
};
QList<StageCard> stageCards(const Model& m, const CleanupModel& c, const Inputs& in);

// The status word at the end of a recent-activity row: its text key ("" for none) and tone
// ("err", "warn", "ok"; "mute" without a word).
struct StatusLook {
    QString key;
    QString tone;

    friend bool operator==(const StatusLook&, const StatusLook&) = default;
};
StatusLook statusOf(const HistRow& row);

} // namespace ProOverviewRules
