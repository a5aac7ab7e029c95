#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// The review window's top bar: the summary line, the Delete button's title and whether it can
// be pressed, and the Delete action, which hands the choice to the controller's confirmation and
// asks for the window to close once the removal runs.
class ReviewTopBarState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY stateChanged)
    Q_PROPERTY(QString deleteText READ deleteText NOTIFY stateChanged)
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY stateChanged)
public:
    using ModelStateReader::ModelStateReader;

    QString summaryLine() const;
    QString deleteText() const;
    bool deleteEnabled() const;

    // Asks to confirm the removal of the chosen messages; when the run starts, closeRequested.
    // A cancelled confirmation changes nothing.
    Q_INVOKABLE void deleteNow();

signals:
    void closeRequested();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;

private:
    QMetaObject::Connection answer_;
};
