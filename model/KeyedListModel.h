#pragma once
#include "model/InPlaceListModel.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// A list model of rows that each carry a key and one value per role. `sync` brings the current
// rows to new ones in place (see InPlaceListModel), so a view keeps its delegates, selection and
// scroll position.
class KeyedListModel : public InPlaceListModel {
    Q_OBJECT

public:
    struct Row {
        QString key;
        QVariantList values; // one per role, in the order of the role names

        bool operator==(const Row&) const = default;
    };

    KeyedListModel(QByteArrayList roles, QObject* parent = nullptr);

    void sync(const QList<Row>& rows);
    const QList<Row>& rows() const { return rows_; }
    // A row's values by role name.
    QVariantMap valuesOf(const Row& row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QByteArrayList roles_;
    QList<Row> rows_;
};
