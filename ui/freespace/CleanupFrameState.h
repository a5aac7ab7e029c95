#pragma once
#include "ui/shell/ModelStateReader.h"

#include <QtQml/qqmlregistration.h>

// The free-space tab's frame: the section shown ("free" or "sizes"), the controller's last error
// and message, the switcher's clicks, and the known exports listed again each time the tab shows.
class CleanupFrameState : public ModelStateReader {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString section READ section NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)     // "" when none
    Q_PROPERTY(QString message READ message NOTIFY stateChanged) // "" when none
    // The switcher's archive item opens a window.
    Q_PROPERTY(bool archiveAvailable READ archiveAvailable CONSTANT)
public:
    using ModelStateReader::ModelStateReader;

    QString section() const;
    QString error() const;
    QString message() const;
    bool archiveAvailable() const;

    // The switcher's items, in order, by their raw values.
    Q_INVOKABLE static QStringList items();
    // The text of an item of the switcher.
    Q_INVOKABLE QString itemText(const QString& raw) const;
    // A click on an item: the archive opens its window and changes nothing here; any other item
    // becomes the section, and the error and message lines are cleared, also when it already was.
    Q_INVOKABLE void choose(const QString& raw);
    // The tab came on screen.
    Q_INVOKABLE void appeared();

protected:
    QList<QMetaObject::Connection> follow(Model& model) override;
};
