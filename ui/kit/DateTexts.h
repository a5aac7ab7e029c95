#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// QML's door to the date texts: `Fmt.when(stamp)`, `Fmt.stamp(stamp)`.
class DateTexts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fmt)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static QString when(const QString& stamp);
    Q_INVOKABLE static QString stamp(const QString& stamp);
};
