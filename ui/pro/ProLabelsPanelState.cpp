/*
 * Charts the folder counts per label and lists the newest labeling rows. reread() copies the
 * counts into counts_, and slices(), values() and total() work from that copy, while runs() reads
 * the shared history digest directly. slices() and values() both build their list with chartOf(),
 * so entry i of one belongs to entry i of the other.
 */
#include "ui/pro/ProLabelsPanelState.h"

#include "model/AutomationFlow.h"
#include "model/Fmt.h"
#include "ui/pro/ProHistory.h"
#include "ui/pro/ProPalette.h"
#include "ui/pro/ProPanelRules.h"

#include <QVariantMap>

namespace {

// The map hands over its labels in key order and equal counts keep their order, so {b: 2, a: 2, c:
// 5} charts as c, a, b.
QList<DonutSlice> chartOf(const Model& m, const QMap<QString, int>& counts) {
    QList<std::pair<QString, double>> items;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        items.append({it.key(), it.value()});
    return ProPalette::slices(items, m.t(QStringLiteral("pro.c.other")));
}

} // namespace

QList<QMetaObject::Connection> ProLabelsPanelState::follow(Model& m) {
    ProHistory& h = ProHistory::of(m);
    return on(&h, &ProHistory::digestChanged) << connect(
               m.automation(), &AutomationFlow::managedLabelsChanged, this, [this] { reread(); });
}

void ProLabelsPanelState::reread() {
    // Refilled before the base class takes over, so that what it sets off finds the new counts.
    counts_ = model() ? ProLabels::labelCounts(model()->automation()->managedLabelGroups())
                      : QMap<QString, int>();
    ModelStateReader::reread();
}

QVariantList ProLabelsPanelState::slices() const {
    return model() ? ProPalette::forQml(chartOf(*model(), counts_)) : QVariantList();
}

QStringList ProLabelsPanelState::values() const {
    QStringList out;
    if (model())
        for (const DonutSlice& s : chartOf(*model(), counts_))
            out << model()->num(qint64(s.value));
    return out;
}

QString ProLabelsPanelState::total() const {
    qint64 sum = 0;
    for (int n : counts_)
        sum += n;
    return model() ? model()->num(sum) : QString();
}

QVariantList ProLabelsPanelState::runs() const {
    QVariantList out;
    if (!model()) return out;
    for (const HistRow& row : ProHistory::of(*model()).digest().labeling)
        out.append(QVariantMap{{QStringLiteral("id"), row.id()},
                               {QStringLiteral("when"), Fmt::when(row.ts)},
                               {QStringLiteral("text"), row.text}});
    return out;
}

void ProLabelsPanelState::manage() {
    if (model()) model()->automation()->setShowManageLabels(true);
}
