#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// QML's door to the symbol map: `Symbols.glyph("chevron.down")`.
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The glyph's text; empty (and a warning) for a name outside the map.
    Q_INVOKABLE static QString glyph(const QString& name);
    // Every name of the map, in its order (the gallery shows them all).
    Q_INVOKABLE static QStringList names();
};
