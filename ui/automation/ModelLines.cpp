/*
 * Switches the model behind a list and serves its lines through two roles; setModel() refreshes
 * before it emits modelChanged, so listeners find the new lines.
 */
#include "ui/automation/ModelLines.h"

void ModelLines::setModel(Model* model) {
    if (model_ == model) return;
    // Otherwise the former model's signals would go on refreshing this list.
    for (const auto& c : std::as_const(watch_))
        disconnect(c);
    watch_.clear();
    model_ = model;
    if (model_) watch_ = follow(*model_);
    refresh();
    emit modelChanged();
}

QHash<int, QByteArray> ModelLines::roleNames() const {
    return {{KindRole, "kind"}, {LineRole, "line"}};
}

QVariant ModelLines::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == KindRole) return kindAt(index.row());
    if (role == LineRole) return lineAt(index.row());
    return {};
}

void ModelLines::toggleOpen(const QString& openKey) {
    if (!model_) return;
    QSet<QString> open = model_->automation()->accOpen();
    // remove() returns false for an absent key, which then gets inserted.
    if (!open.remove(openKey)) open.insert(openKey);
    model_->automation()->setAccOpen(open);
}
