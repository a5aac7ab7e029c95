#pragma once
#include "model/InPlaceListModel.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A list of rows for a QML list, each a map from role name to value, brought to a new list in
// place by the value of its "key" role. The roles are fixed when the list is made.
class RowList : public InPlaceListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using Row = QVariantMap;

    explicit RowList(const QStringList& roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return rows_; }
    // The value of `role` in row `row`; invalid outside the list.
    Q_INVOKABLE QVariant value(int row, const QString& role) const;

private:
    QStringList roles_;
    QList<Row> rows_;
};
