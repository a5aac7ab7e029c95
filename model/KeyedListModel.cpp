#include "model/KeyedListModel.h"

#include <QHash>
#include <QSet>

namespace {

bool uniqueKeys(const QList<KeyedListModel::Row>& rows) {
    QSet<QString> keys;
    keys.reserve(rows.size());
    for (const KeyedListModel::Row& row : rows) {
        if (keys.contains(row.key)) return false;
        keys.insert(row.key);
    }
    return true;
}

QSet<QString> keysOf(const QList<KeyedListModel::Row>& rows) {
    QSet<QString> keys;
    keys.reserve(rows.size());
    for (const KeyedListModel::Row& row : rows)
        keys.insert(row.key);
    return keys;
}

} // namespace

KeyedListModel::KeyedListModel(QByteArrayList roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return rows_[index.row()].values.value(role - Qt::UserRole);
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < roles_.size(); ++i)
        names.insert(Qt::UserRole + i, roles_[i]);
    return names;
}

QVariantMap KeyedListModel::valuesOf(const Row& row) const {
    QVariantMap out;
    for (int i = 0; i < roles_.size() && i < row.values.size(); ++i)
        out.insert(QString::fromLatin1(roles_[i]), row.values[i]);
    return out;
}

void KeyedListModel::sync(const QList<Row>& rows) {
    const int before = count();
    // Duplicate keys cannot be matched row for row.
    if (!uniqueKeys(rows)) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else {
        removeGone(rows);
        if (keepsOrder(rows)) {
            insertAndUpdate(rows);
        } else {
            beginResetModel();
            rows_ = rows;
            endResetModel();
        }
    }
    if (count() != before) emit countChanged();
}

// Removes each run of rows whose key the new rows lack, last run first.
void KeyedListModel::removeGone(const QList<Row>& rows) {
    const QSet<QString> keep = keysOf(rows);
    for (int last = count() - 1; last >= 0;) {
        if (keep.contains(rows_[last].key)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !keep.contains(rows_[first - 1].key))
            --first;
        beginRemoveRows({}, first, last);
        rows_.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
}

// Whether the rows still listed come in the order of the new rows.
bool KeyedListModel::keepsOrder(const QList<Row>& rows) const {
    QHash<QString, int> position;
    position.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        position.insert(rows[i].key, i);
    int previous = -1;
    for (const Row& row : rows_) {
        const int now = position.value(row.key);
        if (now < previous) return false;
        previous = now;
    }
    return true;
}

// Inserts each run of new rows at its place and reports each run of changed rows.
void KeyedListModel::insertAndUpdate(const QList<Row>& rows) {
    int at = 0;
    int changedFrom = -1;
    const auto flushChanged = [&](int end) {
        if (changedFrom < 0) return;
        emit dataChanged(index(changedFrom), index(end - 1));
        changedFrom = -1;
    };
    for (int i = 0; i < rows.size();) {
        if (at < count() && rows_[at].key == rows[i].key) {
            if (rows_[at].values != rows[i].values) {
                rows_[at].values = rows[i].values;
                if (changedFrom < 0) changedFrom = at;
            } else {
                flushChanged(at);
            }
            ++at;
            ++i;
            continue;
        }
        flushChanged(at);
        int end = i;
        while (end < rows.size() && (at >= count() || rows[end].key != rows_[at].key))
            ++end;
        beginInsertRows({}, at, at + (end - i) - 1);
        rows_.insert(at, end - i, Row());
        for (int k = i; k < end; ++k)
            rows_[at + (k - i)] = rows[k];
        endInsertRows();
        at += end - i;
        i = end;
    }
    flushChanged(at);
}
