#pragma once
#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Text cut in its middle to fit a number of wrapped lines: Qt elides wrapped text only at its
// end, and a path or a name tells most by its start and end.
class TextFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // `text` when it wraps onto at most `lines` lines of `width` in `font`; else as much of its
    // start and end as fits around "…".
    Q_INVOKABLE static QString middle(const QString& text, const QFont& font, qreal width,
                                      int lines);
    // The lines `text` wraps onto, as a Text with Text.Wrap lays it out.
    static int lineCount(const QString& text, const QFont& font, qreal width);
};
