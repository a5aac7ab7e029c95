#pragma once
#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// A list model of rows that each carry a unique key and one value per role. `sync` turns the
// current rows into new ones in place: rows whose key is gone are removed, new keys are inserted
// and rows whose values differ are reported changed, so a view keeps its delegates, selection and
// scroll position. Only when the kept rows change their order is the model reset.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row {
        QString key;
        QVariantList values; // one per role, in the order of the role names

        bool operator==(const Row&) const = default;
    };

    KeyedListModel(QByteArrayList roles, QObject* parent = nullptr);

    void sync(const QList<Row>& rows);
    const QList<Row>& rows() const { return rows_; }
    int count() const { return int(rows_.size()); }
    // A row's values by role name.
    QVariantMap valuesOf(const Row& row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void removeGone(const QList<Row>& rows);
    bool keepsOrder(const QList<Row>& rows) const;
    void insertAndUpdate(const QList<Row>& rows);

    QByteArrayList roles_;
    QList<Row> rows_;
};
