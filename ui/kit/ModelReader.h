#pragma once
#include "model/Model.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The base of the small readers that give screens what the model holds in forms QML cannot
// read directly (optional texts, composed lines). It keeps the observed model and the
// connections to the model's change signals that the reader follows.
class ModelReader : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Model* model READ model WRITE setModel NOTIFY modelChanged)
public:
    using QObject::QObject;

    Model* model() const { return model_; }
    void setModel(Model* model);

signals:
    void modelChanged();

protected:
    // Connects the model's signals that change what the reader shows.
    virtual QList<QMetaObject::Connection> follow(Model& model) = 0;
    // Announces that everything the reader shows may have changed.
    virtual void reread() = 0;

private:
    QPointer<Model> model_;
    QList<QMetaObject::Connection> watch_;
};
