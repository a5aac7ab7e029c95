/*
 * Resolves palette colours for QML at the moment they are read. ThemeColors and PillColors keep no
 * colour: they forward the appearance's signals, and each read then picks the light or dark value
 * again.
 */
#include "ui/theme/ThemeColors.h"

#include "ui/theme/Appearance.h"

#include <QGuiApplication>
#include <QPalette>

ThemeColors::ThemeColors(Appearance& appearance, QObject* parent)
    : QObject(parent), appearance_(appearance) {
    connect(&appearance_, &Appearance::darkChanged, this, &ThemeColors::appearanceChanged);
    // A palette change can alter the system accent without a switch between light and dark, so
    // both signals are forwarded.
    connect(&appearance_, &Appearance::paletteChanged, this, &ThemeColors::appearanceChanged);
}

ThemeColors* ThemeColors::create(QQmlEngine*, QJSEngine*) {
    return new ThemeColors(Appearance::shared());
}

bool ThemeColors::dark() const {
    return appearance_.dark();
}

QColor ThemeColors::primary() const {
    // An alpha of 217 out of 255 is about 85 %.
    return appearance_.dark() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

QColor ThemeColors::systemAccent() {
    return QGuiApplication::palette().color(QPalette::Highlight);
}

QColor ThemeColors::named(QStringView name) const {
    const Theme::Row* row = Theme::row(name);
    // Callers must pass a name from the palette table, since the row is dereferenced next; a new
    // getter needs its row there.
    Q_ASSERT(row);
    return Theme::ns(Theme::pick(row->light, row->dark, appearance_.dark()));
}

QColor ThemeColors::alpha(const QColor& color, qreal opacity) {
    QColor out = color;
    // Multiplies instead of replacing: a colour at 0.5 with opacity 0.5 ends at 0.25.
    out.setAlphaF(float(color.alphaF() * opacity));
    return out;
}

QColor ThemeColors::mix(const QColor& from, const QColor& to, qreal t) {
    // From 0.2 to 0.6 with t = 0.25 gives 0.3; t is not clamped here.
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

PillColors::PillColors(QObject* parent) : QObject(parent) {
    connect(&Appearance::shared(), &Appearance::darkChanged, this, &PillColors::colorsChanged);
}

void PillColors::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    emit colorsChanged();
}

Theme::Triple PillColors::triple() const {
    return Theme::pillColors(name_, Appearance::shared().dark());
}
