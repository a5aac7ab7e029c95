#include "ui/pro/ProOverviewState.h"

#include "freespace/CleanupModel.h"
#include "model/Fmt.h"
#include "model/HealthFlow.h"
#include "model/KnownExports.h"
#include "ui/pro/ProHistory.h"
#include "ui/pro/ProPalette.h"

#include <QVariantMap>

#include <algorithm>
#include <climits>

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

QVariantList ProOverviewState::cards() const {
    QVariantList out;
    if (!model()) return out;
    const ProOverviewRules::Inputs in{history()->digest().latestFree, platform::clock().now()};
    for (const auto& card : ProOverviewRules::stageCards(*model(), *model()->cleanup(), in))
        out.append(QVariantMap{{QStringLiteral("title"), card.title},
                               {QStringLiteral("big"), card.big},
                               {QStringLiteral("caption"), card.caption},
                               {QStringLiteral("foot"), card.foot},
                               {QStringLiteral("footTone"), card.footTone},
                               {QStringLiteral("dot"), card.dot},
                               {QStringLiteral("tab"), card.tab}});
    return out;
}

QVariantList ProOverviewState::recent() const {
    QVariantList out;
    if (!model()) return out;
    for (const HistRow& row : history()->digest().rows.mid(0, 3)) {
        const ProOverviewRules::StatusLook look = ProOverviewRules::statusOf(row);
        out.append(QVariantMap{
            {QStringLiteral("id"), row.id()},
            {QStringLiteral("title"), model()->histKindTitle(row.kind)},
            {QStringLiteral("text"), row.text},
            {QStringLiteral("when"), Fmt::when(row.ts)},
            {QStringLiteral("statusText"), look.key.isEmpty() ? QString() : model()->t(look.key)},
            {QStringLiteral("tone"), look.tone}});
    }
    return out;
}

QVariantList ProOverviewState::bars() const {
    QVariantList out;
    if (!model()) return out;
    const auto bars =
        ProOverviewRules::movedByMonth(history()->digest().months, platform::clock().now());
    QList<int> values;
    for (const auto& bar : bars)
        values.append(int(std::clamp<qint64>(bar.value, 0, INT_MAX)));
    const int scale = BarGeometry::scaleOf(values);
    for (qsizetype i = 0; i < bars.size(); ++i)
        out.append(
            QVariantMap{{QStringLiteral("label"), bars.at(i).label},
                        {QStringLiteral("value"), bars.at(i).value},
                        {QStringLiteral("height"), BarGeometry::heightOf(values.at(i), scale)},
                        {QStringLiteral("filled"), bars.at(i).value != 0}});
    return out;
}

bool ProOverviewState::barsEmpty() const {
    if (!model()) return true;
    const auto bars =
        ProOverviewRules::movedByMonth(history()->digest().months, platform::clock().now());
    return std::all_of(bars.begin(), bars.end(), [](const auto& bar) { return bar.value == 0; });
}

void ProOverviewState::open(const QString& tab) {
    if (!model()) return;
    if (const std::optional<NavTab> t = navTabFromRaw(tab)) model()->goTab(*t);
}

void ProOverviewState::openRow(const QString& rowId) {
    if (!model()) return;
    model()->setProHistId(rowId);
    model()->goTab(NavTab::history);
}
