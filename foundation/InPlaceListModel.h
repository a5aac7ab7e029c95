#pragma once
#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// A list model whose rows are brought to a new list in place: runs of rows whose key is gone are
// removed, runs of new ones inserted, the rest moved into the new order and runs of changed rows
// reported, so a view keeps its delegates and scroll position. Never a reset. Rows that keep
// their order cost one step each; a row moved further searches for its old place.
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
        removeGone(rows, next, keyOf);
        // How often each key is still held by the rows from the current place on.
        QHash<QString, qsizetype> unmatched;
        unmatched.reserve(rows.size());
        for (const Row& row : rows)
            ++unmatched[keyOf(row)];
        const auto held = [&](const Row& row) { return unmatched.value(keyOf(row)) > 0; };
        qsizetype changedFrom = -1;
        const auto flushChanged = [&](qsizetype end) {
            if (changedFrom < 0) return;
            emit dataChanged(index(int(changedFrom)), index(int(end - 1)));
            changedFrom = -1;
        };
        for (qsizetype i = 0; i < next.size();) {
            if (!held(next[i])) {
                flushChanged(i);
                qsizetype end = i + 1;
                while (end < next.size() && !held(next[end]))
                    ++end;
                beginInsertRows({}, int(i), int(end - 1));
                for (qsizetype k = i; k < end; ++k)
                    rows.insert(k, next[k]);
                endInsertRows();
                i = end;
                continue;
            }
            const QString key = keyOf(next[i]);
            --unmatched[key];
            qsizetype at = i;
            while (keyOf(rows[at]) != key)
                ++at;
            if (at != i) {
                flushChanged(i);
                beginMoveRows({}, int(at), int(at), {}, int(i));
                rows.move(at, i);
                endMoveRows();
            }
            if (rows[i] == next[i]) {
                flushChanged(i);
            } else {
                rows[i] = next[i];
                if (changedFrom < 0) changedFrom = i;
            }
            ++i;
        }
        flushChanged(next.size());
        // Rows left over from a key the old list held more often than the new one.
        if (rows.size() > next.size()) {
            beginRemoveRows({}, int(next.size()), int(rows.size() - 1));
            rows.remove(next.size(), rows.size() - next.size());
            endRemoveRows();
        }
        if (rows.size() != before) emit countChanged();
    }

private:
    // Removes each run of rows whose key `next` lacks, last run first.
    template <typename Row, typename KeyOf>
    void removeGone(QList<Row>& rows, const QList<Row>& next, KeyOf keyOf) {
        QSet<QString> keep;
        keep.reserve(next.size());
        for (const Row& row : next)
            keep.insert(keyOf(row));
        for (qsizetype last = rows.size() - 1; last >= 0;) {
            if (keep.contains(keyOf(rows[last]))) {
                --last;
                continue;
            }
            qsizetype first = last;
            while (first > 0 && !keep.contains(keyOf(rows[first - 1])))
                --first;
            beginRemoveRows({}, int(first), int(last));
            rows.remove(first, last - first + 1);
            endRemoveRows();
            last = first - 1;
        }
    }
};
