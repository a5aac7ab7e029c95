#pragma once
#include "ui/kit/ModelReader.h"

#include <QtQml/qqmlregistration.h>

// The base of the shell's adapters: each follows the change signals of exactly what it reads,
// announced as one `stateChanged`, so a change elsewhere in the model (a progress tick) leaves
// it alone.
class ModelStateReader : public ModelReader {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using ModelReader::ModelReader;

signals:
    void stateChanged();

protected:
    void reread() override { emit stateChanged(); }

    // Connects each of the change signals `changes` of `source` to stateChanged.
    template <class Source, class... Change>
    QList<QMetaObject::Connection> on(const Source* source, Change... changes) {
        return {connect(source, changes, this, &ModelStateReader::stateChanged)...};
    }
};
