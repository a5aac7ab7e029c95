#pragma once
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The installed font files the screens load (Debian's fonts-inter, fonts-dejavu-core and
// fonts-material-design-icons-iconfont), found under the system's data folders. An empty URL
// when a file is missing; the text then falls back to the default family.
class FontFiles : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON
    Q_PROPERTY(QUrl interRegular READ interRegular CONSTANT)
    Q_PROPERTY(QUrl interMedium READ interMedium CONSTANT)
    Q_PROPERTY(QUrl interSemiBold READ interSemiBold CONSTANT)
    Q_PROPERTY(QUrl interBold READ interBold CONSTANT)
    Q_PROPERTY(QUrl mono READ mono CONSTANT)
    Q_PROPERTY(QUrl symbols READ symbols CONSTANT)
public:
    using QObject::QObject;

    static QUrl interRegular() { return find(QStringLiteral("opentype/inter/Inter-Regular.otf")); }
    static QUrl interMedium() { return find(QStringLiteral("opentype/inter/Inter-Medium.otf")); }
    static QUrl interSemiBold() {
        return find(QStringLiteral("opentype/inter/Inter-SemiBold.otf"));
    }
    static QUrl interBold() { return find(QStringLiteral("opentype/inter/Inter-Bold.otf")); }
    static QUrl mono() { return find(QStringLiteral("truetype/dejavu/DejaVuSansMono.ttf")); }
    static QUrl symbols() {
        return find(
            QStringLiteral("truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    }

    // `relative` under a "fonts" folder of the system's data folders.
    static QUrl find(const QString& relative);
};
