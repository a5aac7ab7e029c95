#pragma once
#include "model/InPlaceListModel.h"
#include "model/Model.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The base of the automation tab's lists: lines read from the model, each with a kind and its
// fields as one map, kept in place as the model changes. Also the open sections they share,
// kept in the model's set of open accounts.
class ModelLines : public InPlaceListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Model* model READ model WRITE setModel NOTIFY modelChanged)
public:
    enum Role { KindRole = Qt::UserRole + 1, LineRole };

    using InPlaceListModel::InPlaceListModel;

    Model* model() const { return model_; }
    void setModel(Model* model);

    QHash<int, QByteArray> roleNames() const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A section header: opens it when its key is not in the open set, else closes it.
    Q_INVOKABLE void toggleOpen(const QString& openKey);

signals:
    void modelChanged();

protected:
    // Connects the model's signals that change the lines.
    virtual QList<QMetaObject::Connection> follow(Model& model) = 0;
    virtual void refresh() = 0;
    virtual QString kindAt(int row) const = 0;
    virtual QVariantMap lineAt(int row) const = 0;

    // `rows` brought to `next` in place, keyed by their `key`.
    template <typename Line> void sync(QList<Line>& rows, const QList<Line>& next) {
        syncRows(rows, next, [](const Line& l) { return l.key; });
    }
    // The row count of a flat list of `rows`.
    static int countOf(const QModelIndex& parent, qsizetype rows) {
        return parent.isValid() ? 0 : int(rows);
    }

private:
    QPointer<Model> model_;
    QList<QMetaObject::Connection> watch_;
};
