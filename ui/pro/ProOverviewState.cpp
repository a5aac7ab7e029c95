/*
 * Keeps three list models in step with the model and its history digest. The signals gathered in
 * follow() lead to stateChanged, which runs syncLists(); that builds the cards, the recent rows
 * and the bars anew and syncs each list by key. Without a model the lists are synced to nothing.
 * Clicks go the other way, from a tab name or row id back into the model.
 */
#include "ui/pro/ProOverviewState.h"

#include "freespace/CleanupModel.h"
#include "model/Fmt.h"
#include "model/HealthFlow.h"
#include "model/KnownExports.h"
#include "ui/pro/ProHistory.h"
#include "ui/pro/ProPalette.h"

#include <algorithm>
#include <climits>

// The role names stand in the order in which the sync methods list their values, so the two must
// change together. The list models are children of this object and are not replaced later, which
// their CONSTANT properties rely on.
ProOverviewState::ProOverviewState(QObject* parent)
    : ModelStateReader(parent),
      cards_(
          new KeyedListModel({"title", "big", "caption", "foot", "footTone", "dot", "tab"}, this)),
      recent_(new KeyedListModel({"rowId", "title", "text", "when", "statusText", "tone"}, this)),
      bars_(new KeyedListModel({"label", "value", "barHeight", "filled"}, this)) {
    // First of the receivers, so the lists are current when the screen reads the rest.
    connect(this, &ModelStateReader::stateChanged, this, &ProOverviewState::syncLists);
}

QList<QMetaObject::Connection> ProOverviewState::follow(Model& m) {
    ProHistory& h = ProHistory::of(m);
    return on(&m, &Model::errorTextChanged) +
           on(m.health(), &HealthFlow::statusChanged, &HealthFlow::configRowsChanged) +
           on(m.exports(), &KnownExports::lastExportChanged, &KnownExports::exportStateChanged,
              &KnownExports::exportCheckedAtChanged) +
           on(m.cleanup(), &CleanupModel::summaryChanged) + on(&h, &ProHistory::digestChanged);
}

ProHistory* ProOverviewState::history() const {
    return model() ? &ProHistory::of(*model()) : nullptr;
}

QString ProOverviewState::errorText() const {
    return model() ? model()->errorText().value_or(QString()) : QString();
}

void ProOverviewState::syncLists() {
    // Taken once, so that the cards' day counts and the bars' months cannot fall on two sides of
    // midnight.
    const QDateTime now = platform::clock().now();
    syncCards(now);
    syncRecent();
    syncBars(now);
}

void ProOverviewState::syncCards(const QDateTime& now) {
    QList<KeyedListModel::Row> rows;
    if (model()) {
        const ProOverviewRules::Inputs in{history()->digest().latestFree, now};
        for (const auto& card : ProOverviewRules::stageCards(*model(), *model()->cleanup(), in))
            rows.append({card.tab,
                         {card.title, card.big, card.caption, card.foot, card.footTone, card.dot,
                          card.tab}});
    }
    cards_->sync(rows);
}

void ProOverviewState::syncRecent() {
    QList<KeyedListModel::Row> rows;
    if (model()) {
        for (const HistRow& row : history()->digest().rows.mid(0, 3)) {
            const ProOverviewRules::StatusLook look = ProOverviewRules::statusOf(row);
            rows.append({row.id(),
                         {row.id(), model()->histKindTitle(row.kind), row.text, Fmt::when(row.ts),
                          look.key.isEmpty() ? QString() : model()->t(look.key), look.tone}});
        }
    }
    recent_->sync(rows);
}

void ProOverviewState::syncBars(const QDateTime& now) {
    QList<KeyedListModel::Row> rows;
    barsEmpty_ = true;
    if (model()) {
        const auto bars = ProOverviewRules::movedByMonth(history()->digest().months, now);
        QList<int> values;
        // BarGeometry works on int, so a total is cut to its range here, -4 to 0 and anything huge
        // to INT_MAX; the row's value and `filled` still use the uncut total.
        for (const auto& bar : bars)
            values.append(int(std::clamp<qint64>(bar.value, 0, INT_MAX)));
        const int scale = BarGeometry::scaleOf(values);
        // Keyed by place: when a month passes, the keys stay the same and the contents move along
        // by one.
        for (qsizetype i = 0; i < bars.size(); ++i)
            rows.append({QString::number(i),
                         {bars.at(i).label, bars.at(i).value,
                          BarGeometry::heightOf(values.at(i), scale), bars.at(i).value != 0}});
        barsEmpty_ =
            std::all_of(bars.begin(), bars.end(), [](const auto& bar) { return bar.value == 0; });
    }
    bars_->sync(rows);
}

void ProOverviewState::open(const QString& tab) {
    if (!model()) return;
    if (const std::optional<NavTab> t = navTabFromRaw(tab)) model()->goTab(*t);
}

void ProOverviewState::openRow(const QString& rowId) {
    if (!model()) return;
    // The id is set first, so the history tab opens with its row already picked.
    model()->setProHistId(rowId);
    model()->goTab(NavTab::history);
}
