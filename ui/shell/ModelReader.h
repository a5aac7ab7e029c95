#pragma once
#include "model/Model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The base of the shell's adapters that show what the model holds: they re-read on every change
// of the model or of its free-space controller (`stateChanged`).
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
    void stateChanged();

protected:
    QPointer<Model> model_;

private:
    QList<QMetaObject::Connection> watch_;
};
