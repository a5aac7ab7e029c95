/*
 * A list model whose roles are given at construction: role number i, counted from Qt::UserRole,
 * reads value i of a row, so the role names and each row's values must be in the same order.
 */
#include "model/KeyedListModel.h"

#include <QHash>

KeyedListModel::KeyedListModel(QByteArrayList roles, QObject* parent)
    : InPlaceListModel(parent), roles_(std::move(roles)) {}

// The list is flat: only the invisible root has rows, and a valid parent has none.
int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // A role outside the row's values, such as Qt::DisplayRole, which lies below Qt::UserRole,
    // gives an invalid QVariant rather than reading out of bounds.
    return rows_[index.row()].values.value(role - Qt::UserRole);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i)
        names.insert(Qt::UserRole + i, roles_[i]);
    return names;
}

// Stops at the shorter of the two lists, so roles for which the row has no value are absent from
// the map.
QVariantMap KeyedListModel::valuesOf(const Row& row) const {
    QVariantMap out;
    for (int i = 0; i < roles_.size() && i < row.values.size(); ++i)
        out.insert(QString::fromLatin1(roles_[i]), row.values[i]);
    return out;
}

// Rows are matched by key alone, so a row whose values changed must keep its key to be taken as
// the same row.
void KeyedListModel::sync(const QList<Row>& rows) {
    syncRows(rows_, rows, [](const Row& row) { return row.key; });
}
