/*
 * Speaks a text through one of two Qt routes, chosen at compile time.
 */
#include "platform/Accessibility.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QWindow>

namespace platform {

void QtAccessibility::announce(const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The QPointer turns null when the announcer is destroyed, and the focused window then takes
    // its place.
    QObject* target = announcer_ ? announcer_.data() : QGuiApplication::focusWindow();
    if (!target) return;
    QAccessibleAnnouncementEvent event(target, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#else
    if (!announcer_) return;
    // Set before the activity test, so the item's name is current even while no assistive
    // technology listens.
    announcer_->setProperty("accessibleName", text);
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(announcer_.data(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
#endif
}

} // namespace platform
