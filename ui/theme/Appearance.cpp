/*
 * Three inputs feed one stored flag: `reread` gathers them, `decide` ranks them, and `darkChanged`
 * goes out only when the answer differs. This happens at construction, on the desktop's signal and
 * on a palette change caught by the event filter.
 */
#include "ui/theme/Appearance.h"

#include "platform/DesktopLook.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

Appearance::Appearance(platform::DesktopLook& look, QObject* parent)
    : QObject(parent), look_(look) {
    connect(&look_, &platform::DesktopLook::changed, this, &Appearance::reread);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    reread();
}

Appearance& Appearance::shared() {
    // First use must come after the application exists, as it supplies both the parent and the
    // filtered object.
    static auto* one = new Appearance(platform::desktopLook(), QCoreApplication::instance());
    return *one;
}

bool Appearance::decide(const QString& env, std::optional<bool> desktopDark, int windowLightness) {
    const QString chosen = env.trimmed().toLower();
    if (chosen == u"dark") return true;
    if (chosen == u"light") return false;
    if (desktopDark) return *desktopDark;
    // With neither setting given, lightness 40 is dark, 128 is light, and the unknown -1 counts as
    // light.
    return windowLightness >= 0 && windowLightness < 128;
}

void Appearance::reread() {
    int lightness = -1;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        lightness = QGuiApplication::palette().color(QPalette::Window).lightness();
    const bool dark =
        decide(qEnvironmentVariable("DOVANE_APPEARANCE"), look_.prefersDark(), lightness);
    if (dark == dark_) return;
    dark_ = dark;
    emit darkChanged();
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() &&
        event->type() == QEvent::ApplicationPaletteChange) {
        // Decided first, so listeners to `paletteChanged` already see the new `dark`.
        reread();
        emit paletteChanged();
    }
    return QObject::eventFilter(watched, event);
}
