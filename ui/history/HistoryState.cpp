/*
 * Derives what surrounds the history list from the model's mode and stored settings, keeping no
 * copy of its own. The getters compute their answer on every read and give empty, 0 or false
 * without a model; the setters write straight to the model. A mode change leaves the stored filter
 * alone: only the value read through effectiveFilter differs.
 */
#include "ui/history/HistoryState.h"

#include <QVariantMap>

namespace {

QString chipKey(int value) {
    // A value without a case here takes the title of the "all" chip, so a new value in filtersFor
    // needs its own case.
    switch (value) {
    case 1:
        return QStringLiteral("hist.labeling");
    case 2:
        return QStringLiteral("hist.exports");
    case 5:
        return QStringLiteral("hist.removed");
    default:
        return QStringLiteral("hist.all");
    }
}

} // namespace

QList<int> HistoryState::filtersFor(AppMode mode) {
    if (mode == AppMode::standard) return {0, 1, 2};
    return {0, 1, 2, 5};
}

int HistoryState::effectiveFilter(int stored, AppMode mode) {
    // A stored 5 reads as 0 in the standard mode and as 5 again after leaving it, since nothing is
    // written back.
    return stored == 5 && mode == AppMode::standard ? 0 : stored;
}

QList<QMetaObject::Connection> HistoryState::follow(Model& m) {
    return on(&m, &Model::modeChanged, &Model::histFilterChanged, &Model::histShowPathsChanged,
              &Model::proHistIdChanged);
}

QVariantList HistoryState::chips() const {
    QVariantList out;
    if (!model()) return out;
    for (int value : filtersFor(model()->mode()))
        out << QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("title"), model()->t(chipKey(value))}};
    return out;
}

int HistoryState::filter() const {
    return model() ? effectiveFilter(model()->histFilter(), model()->mode()) : 0;
}

bool HistoryState::pathsOffered() const {
    return model() && model()->mode() == AppMode::advanced;
}

bool HistoryState::showPaths() const {
    return model() && model()->histShowPaths();
}

bool HistoryState::pathLines() const {
    return pathsOffered() && showPaths();
}

bool HistoryState::pro() const {
    return model() && model()->mode() == AppMode::pro;
}

bool HistoryState::hoverFill() const {
    return model() && model()->mode() != AppMode::standard;
}

QString HistoryState::selectedId() const {
    return model() ? model()->proHistId() : QString();
}

void HistoryState::choose(int filter) {
    if (model()) model()->setHistFilter(filter);
}

void HistoryState::setShowPaths(bool on) {
    if (model()) model()->setHistShowPaths(on);
}

void HistoryState::select(const QString& rowId) {
    // pro() is false without a model, so this test also guards the pointer.
    if (pro()) model()->setProHistId(rowId);
}
