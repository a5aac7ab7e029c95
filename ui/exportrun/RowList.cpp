/*
 * Serves rows held as maps to a QML list. The name at position i in roles_ has the role number
 * Qt::UserRole + 1 + i, and data() and roleNames() must keep to that same numbering.
 */
#include "ui/exportrun/RowList.h"

RowList::RowList(const QStringList& roles, QObject* parent)
    : InPlaceListModel(parent), roles_(roles) {
    // setRows() matches rows by "key", so a missing one is put in front and moves the other roles
    // up by one.
    if (!roles_.contains(QStringLiteral("key"))) roles_.prepend(QStringLiteral("key"));
}

int RowList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RowList::data(const QModelIndex& index, int role) const {
    // With roles "key" and "title", Qt::UserRole + 2 gives 1, "title"; Qt::DisplayRole gives a
    // negative number and so an invalid value.
    const int at = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= rows_.size() || at < 0 || at >= roles_.size()) return {};
    return rows_.at(index.row()).value(roles_.at(at));
}

QHash<int, QByteArray> RowList::roleNames() const {
    QHash<int, QByteArray> names;
    for (qsizetype i = 0; i < roles_.size(); ++i)
        names.insert(Qt::UserRole + 1 + int(i), roles_.at(i).toUtf8());
    return names;
}

void RowList::setRows(const QList<Row>& rows) {
    syncRows(rows_, rows,
             [](const Row& row) { return row.value(QStringLiteral("key")).toString(); });
}

QVariant RowList::value(int row, const QString& role) const {
    return row >= 0 && row < rows_.size() ? rows_.at(row).value(role) : QVariant();
}
