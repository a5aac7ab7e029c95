#pragma once
#include "model/InPlaceListModel.h"
#include "model/Model.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The attention items of `model` as list rows, kept in step with the model's list (rows are
// inserted, moved, changed and removed in place). `hidden` names item ids left out. A row
// offers a button only for an action the item carries, and the buttons run the item's own
// action, never a model method looked up by name.
class AttentionRows : public InPlaceListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Model* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QStringList hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
public:
    enum Role { ItemIdRole = Qt::UserRole + 1, TextRole, ActionTitleRole, MoreRole };

    using InPlaceListModel::InPlaceListModel;

    Model* model() const { return model_; }
    void setModel(Model* model);
    QStringList hidden() const { return hidden_; }
    void setHidden(const QStringList& ids);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Runs the main action of the item `id`; false when it has none (any more).
    Q_INVOKABLE bool run(const QString& id);
    // Runs the further action `actionId` of the item `id`; false when it is gone.
    Q_INVOKABLE bool runMore(const QString& id, const QString& actionId);

signals:
    void modelChanged();
    void hiddenChanged();

private:
    // What a row shows; the actions stay with the model's items.
    struct Row {
        QString id;
        QString text;
        QString actionTitle; // empty: no main button
        QVariantList more;   // {id, title} per further button

        bool operator==(const Row&) const = default;
    };
    static Row rowOf(const Attn& item);
    const Attn* find(const QString& id) const;
    void follow();

    QPointer<Model> model_;
    QMetaObject::Connection watch_;
    QStringList hidden_;
    QList<Row> rows_;
};
