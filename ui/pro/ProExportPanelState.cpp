/*
 * Keeps row_ pointing at the selected export and reads each shown fact from that row of the list.
 * Three things can move the selection: the list itself, its model and the root chosen in that
 * model. setList() watches the first two, followRoot() the third, and all of them end in
 * reselect(). The getters go through entry(), which gives null when nothing is selected.
 */
#include "ui/pro/ProExportPanelState.h"

#include "ui/pro/ProPanelRules.h"

void ProExportPanelState::setList(ExportList* list) {
    if (list_ == list) return;
    // The old list may live on, and its signals would otherwise keep calling reselect() for a list
    // no longer shown.
    for (const auto& c : std::as_const(watch_))
        disconnect(c);
    watch_.clear();
    list_ = list;
    if (list_) {
        const auto again = [this] { reselect(); };
        watch_ << connect(list_, &QAbstractItemModel::modelReset, this, again)
               << connect(list_, &QAbstractItemModel::rowsInserted, this, again)
               << connect(list_, &QAbstractItemModel::rowsRemoved, this, again)
               << connect(list_, &QAbstractItemModel::rowsMoved, this, again)
               << connect(list_, &QAbstractItemModel::dataChanged, this, again)
               << connect(list_, &ExportList::modelChanged, this, &ProExportPanelState::followRoot);
    }
    followRoot();
    emit listChanged();
}

void ProExportPanelState::followRoot() {
    // The list can get another model, so the link to the former one goes first; on the first call
    // there is none, and disconnecting an empty connection does nothing.
    disconnect(rootWatch_);
    if (list_ && list_->model())
        rootWatch_ = connect(list_->model(), &Model::proExportRootChanged, this,
                             &ProExportPanelState::reselect);
    reselect();
}

void ProExportPanelState::reselect() {
    int row = -1;
    if (list_ && list_->model() && list_->rowCount() > 0) {
        QList<ExportInfo> listed;
        // Every row is added in order, so an index in listed is also the row in the list.
        for (int i = 0; i < list_->rowCount(); ++i)
            listed.append(list_->entry(i).e);
        const std::optional<ExportInfo> chosen =
            ProExport::selected(listed, list_->model()->proExportRoot());
        // The chosen export is found again by its root, the first match winning: with roots A, B,
        // C and B chosen, row becomes 1. No choice leaves -1.
        for (int i = 0; chosen && i < listed.size(); ++i)
            if (listed.at(i).root == chosen->root) {
                row = i;
                break;
            }
    }
    row_ = row;
    // Emitted even when the row number is unchanged, because dataChanged may have altered that
    // row's texts.
    emit stateChanged();
}

const ExportList::Entry* ProExportPanelState::entry() const {
    // The range is checked at each read, since the list can shrink before reselect() has run, and
    // list_ turns null when the list is destroyed.
    if (!list_ || row_ < 0 || row_ >= list_->rowCount()) return nullptr;
    return &list_->entry(row_);
}

QString ProExportPanelState::at() const {
    return entry() ? entry()->e.at : QString();
}

QString ProExportPanelState::mainLine() const {
    return entry() ? entry()->lines.main : QString();
}

QString ProExportPanelState::tone() const {
    return entry() ? ExportList::toneName(entry()->lines.tone) : QStringLiteral("secondary");
}

QString ProExportPanelState::hint() const {
    return entry() ? entry()->lines.hint : QString();
}

QString ProExportPanelState::messages() const {
    return entry() ? list_->model()->countText(entry()->e.count) : QString();
}

QString ProExportPanelState::accounts() const {
    if (!entry()) return {};
    return list_->model()->accLabels(entry()->e.accounts.join(QStringLiteral(", ")));
}

QString ProExportPanelState::location() const {
    if (!entry()) return {};
    // An export without a destination shows its root instead.
    return entry()->e.dest.isEmpty() ? entry()->e.root : entry()->e.dest;
}

QStringList ProExportPanelState::actions() const {
    return entry() ? entry()->chips.keys : QStringList();
}

bool ProExportPanelState::more() const {
    return entry() && entry()->chips.more;
}

void ProExportPanelState::choose(const QString& root) {
    // The choice is stored in the model, not here; proExportRootChanged then leads back to
    // reselect().
    if (list_ && list_->model()) list_->model()->setProExportRoot(root);
}

void ProExportPanelState::run(const QString& key) {
    if (list_ && row_ >= 0) list_->run(key, row_);
}
