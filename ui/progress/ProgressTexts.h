#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The lines the progress screens build from a reported place and a percentage.
class ProgressTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // A reported place as the user reads it: every " / " shown as " › ".
    Q_INVOKABLE static QString place(const QString& label);
    // The bar's line: the percentage, "%", two blanks and the place.
    Q_INVOKABLE static QString barLine(int percent, const QString& label);
};
