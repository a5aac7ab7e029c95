#pragma once
#include "ui/theme/Palette.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Appearance;
class QQmlEngine;
class QJSEngine;

// The palette as QML reads it (`Theme.accent`, ...): every named colour is resolved against the
// appearance on each read and notifies when the appearance changes, so open windows follow.
class ThemeColors : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged)
    Q_PROPERTY(QColor bg READ bg NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fg READ fg NOTIFY appearanceChanged)
    Q_PROPERTY(QColor mute READ mute NOTIFY appearanceChanged)
    Q_PROPERTY(QColor line READ line NOTIFY appearanceChanged)
    Q_PROPERTY(QColor soft READ soft NOTIFY appearanceChanged)
    Q_PROPERTY(QColor dash READ dash NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onacc READ onacc NOTIFY appearanceChanged)
    Q_PROPERTY(QColor okText READ okText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor warnText READ warnText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor errText READ errText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor on READ on NOTIFY appearanceChanged)
    Q_PROPERTY(QColor swon READ swon NOTIFY appearanceChanged)
    Q_PROPERTY(QColor okDot READ okDot CONSTANT)
    Q_PROPERTY(QColor warnDot READ warnDot CONSTANT)
    // The platform's own colours: primary text (black or white at 85 %), the system gray and the
    // desktop's accent (the palette's highlight).
    Q_PROPERTY(QColor primary READ primary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor systemGray READ systemGray CONSTANT)
    Q_PROPERTY(QColor systemAccent READ systemAccent NOTIFY appearanceChanged)
public:
    explicit ThemeColors(Appearance& appearance, QObject* parent = nullptr);
    static ThemeColors* create(QQmlEngine*, QJSEngine*);

    bool dark() const;
    QColor bg() const { return named(u"bg"); }
    QColor fg() const { return named(u"fg"); }
    QColor mute() const { return named(u"mute"); }
    QColor line() const { return named(u"line"); }
    QColor soft() const { return named(u"soft"); }
    QColor dash() const { return named(u"dash"); }
    QColor accent() const { return named(u"accent"); }
    QColor onacc() const { return named(u"onacc"); }
    QColor okText() const { return named(u"okText"); }
    QColor warnText() const { return named(u"warnText"); }
    QColor errText() const { return named(u"errText"); }
    QColor on() const { return named(u"on"); }
    QColor swon() const { return named(u"swon"); }
    static QColor okDot() { return Theme::ns(Theme::okDot); }
    static QColor warnDot() { return Theme::ns(Theme::warnDot); }
    QColor primary() const;
    static QColor systemGray() { return Theme::ns(0x8E8E93); }
    static QColor systemAccent();

    Q_INVOKABLE static QColor ns(uint packed) { return Theme::ns(packed); }
    Q_INVOKABLE static int pillIndex(const QString& name) { return int(Theme::pillIndex(name)); }
    // `color` with its opacity multiplied by `opacity`.
    Q_INVOKABLE static QColor alpha(const QColor& color, qreal opacity);
    // The colour `t` of the way from `from` to `to` (0 to 1), opacity included.
    Q_INVOKABLE static QColor mix(const QColor& from, const QColor& to, qreal t);

signals:
    void appearanceChanged();

private:
    QColor named(QStringView name) const;
    Appearance& appearance_;
};

// The colours of one label pill (`PillColors { name: "Work" }`), following the appearance.
class PillColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY colorsChanged)
    Q_PROPERTY(QColor bg READ bg NOTIFY colorsChanged)
    Q_PROPERTY(QColor fg READ fg NOTIFY colorsChanged)
    Q_PROPERTY(QColor bd READ bd NOTIFY colorsChanged)
public:
    explicit PillColors(QObject* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    QColor bg() const { return Theme::ns(triple().bg); }
    QColor fg() const { return Theme::ns(triple().fg); }
    QColor bd() const { return Theme::ns(triple().bd); }

signals:
    void colorsChanged();

private:
    Theme::Triple triple() const;
    QString name_;
};
