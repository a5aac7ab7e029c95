#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// Which part of the free-up flow shows: the off card while deleting is off, else the stage
// ("pick", "review", "running" or "done"); and the off card's actions.
class FreeFlowState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
    Q_PROPERTY(QString stage READ stage NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    bool enabled() const;
    QString stage() const;

    // Asks before deleting is turned on; only the yes button turns it on.
    Q_INVOKABLE void turnOn();
    // The terms of the feature in the default browser.
    Q_INVOKABLE void openTerms();

    // The address of the terms; none when the site's address does not make a trusted one.
    static std::optional<QUrl> termsURL();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
