#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// The about tab's row on moving messages out of the mail client: whether it is allowed, and its
// withdrawal, which is impossible while a free-space job runs.
class PermissionState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool allowed READ allowed NOTIFY stateChanged)
    Q_PROPERTY(bool canWithdraw READ canWithdraw NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    bool allowed() const { return model() && model()->cleanup()->enabled(); }
    bool canWithdraw() const { return allowed() && !model()->cleanup()->busy(); }

    // At once and without a question, as often as it is clicked.
    Q_INVOKABLE void withdraw() {
        if (canWithdraw()) model()->cleanup()->turnOff();
    }

protected:
    QList<QMetaObject::Connection> follow(Model& m) override {
        return on(m.cleanup(), &CleanupModel::enabledChanged, &CleanupModel::busyChanged);
    }
};
