#pragma once
#include <QAbstractListModel>
#include <QList>
#include <QStringList>

// A list model whose rows are brought to a new list in place: rows whose key is gone are
// removed, new ones inserted, the rest moved into the new order and reported when they changed,
// so a view keeps its delegates and scroll position. Meant for short lists (it searches
// linearly).
class InPlaceListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    template <typename Row, typename KeyOf>
    void syncRows(QList<Row>& rows, const QList<Row>& next, KeyOf keyOf) {
        const qsizetype before = rows.size();
        QStringList nextKeys;
        for (const Row& row : next)
            nextKeys << keyOf(row);
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            if (nextKeys.contains(keyOf(rows[i]))) continue;
            beginRemoveRows({}, int(i), int(i));
            rows.removeAt(i);
            endRemoveRows();
        }
        for (qsizetype i = 0; i < next.size(); ++i) {
            qsizetype at = i;
            while (at < rows.size() && keyOf(rows[at]) != nextKeys[i])
                ++at;
            if (at == rows.size()) {
                beginInsertRows({}, int(i), int(i));
                rows.insert(i, next[i]);
                endInsertRows();
                continue;
            }
            if (at != i) {
                beginMoveRows({}, int(at), int(at), {}, int(i));
                rows.move(at, i);
                endMoveRows();
            }
            if (!(rows[i] == next[i])) {
                rows[i] = next[i];
                emit dataChanged(index(int(i)), index(int(i)));
            }
        }
        if (rows.size() != before) emit countChanged();
    }
};
