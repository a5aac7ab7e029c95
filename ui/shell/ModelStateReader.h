#pragma once
#include "ui/kit/ModelReader.h"

#include <QtQml/qqmlregistration.h>

// The base of the shell's adapters: they re-read on every change of the model or of its
// free-space controller, announced as one `stateChanged`.
class ModelStateReader : public ModelReader {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using ModelReader::ModelReader;

signals:
    void stateChanged();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
    void reread() override { emit stateChanged(); }
};
