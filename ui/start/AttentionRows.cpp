/*
 * Turns the model's attention items into rows of plain values and runs their actions on request. A
 * new model, a changed hidden list or the model's own signal all lead to `follow`, which builds
 * the wanted rows and lets `syncRows` bring the shown ones in step. Actions are not copied into
 * rows: `run` and `runMore` look the item up again by id, so a click on an outdated row finds the
 * current action or none.
 */
#include "ui/start/AttentionRows.h"

#include <functional>

void AttentionRows::setModel(Model* model) {
    if (model == model_) return;
    disconnect(watch_);
    model_ = model;
    if (model_)
        watch_ =
            connect(model_->health(), &HealthFlow::attentionChanged, this, &AttentionRows::follow);
    emit modelChanged();
    follow();
}

void AttentionRows::setHidden(const QStringList& ids) {
    if (ids == hidden_) return;
    hidden_ = ids;
    emit hiddenChanged();
    follow();
}

// The list is flat, so a valid parent, which would be a row, has no children.
int AttentionRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant AttentionRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case ItemIdRole:
        return row.id;
    case TextRole:
        return row.text;
    case ActionTitleRole:
        return row.actionTitle;
    case MoreRole:
        return row.more;
    default:
        return {};
    }
}

QHash<int, QByteArray> AttentionRows::roleNames() const {
    return {{ItemIdRole, "itemId"},
            {TextRole, "text"},
            {ActionTitleRole, "actionTitle"},
            {MoreRole, "more"}};
}

AttentionRows::Row AttentionRows::rowOf(const Attn& item) {
    Row row{item.id, item.text, {}, {}};
    // A title without an action gives no button; `run` asks for the same pair, so it accepts what
    // the row offers.
    if (item.actionTitle && item.action) row.actionTitle = *item.actionTitle;
    for (const AttnAction& more : item.more)
        if (more.action)
            row.more.append(QVariantMap{{QStringLiteral("id"), more.id.toString()},
                                        {QStringLiteral("title"), more.title}});
    return row;
}

// A hidden id counts as absent, so its actions can't be run from here. The pointer holds only
// while the model's list is unchanged.
const Attn* AttentionRows::find(const QString& id) const {
    if (!model_ || hidden_.contains(id)) return nullptr;
    for (const Attn& item : model_->health()->attention())
        if (item.id == id) return &item;
    return nullptr;
}

bool AttentionRows::run(const QString& id) {
    const Attn* item = find(id);
    if (!item || !item->action || !item->actionTitle) return false;
    // The action may rebuild the list, and with it the item, while it runs.
    const std::function<void()> action = item->action;
    action();
    return true;
}

bool AttentionRows::runMore(const QString& id, const QString& actionId) {
    const Attn* item = find(id);
    if (!item) return false;
    for (const AttnAction& more : item->more)
        if (more.id.toString() == actionId && more.action) {
            const std::function<void()> action = more.action;
            action();
            // Leaving at once matters, as the action may have rebuilt the list this loop walks.
            return true;
        }
    return false;
}

void AttentionRows::follow() {
    QList<Row> wanted;
    if (model_)
        for (const Attn& item : model_->health()->attention())
            if (!hidden_.contains(item.id)) wanted.append(rowOf(item));
    // The id decides which old and new rows are the same item, so a changed text updates its row
    // in place.
    syncRows(rows_, wanted, [](const Row& r) { return r.id; });
}
