/*
 * Keeps two desktop settings current from the D-Bus settings portal. Replies to read() and
 * SettingChanged signals both end in store(), which turns the raw value into yes, no or unknown
 * and emits changed() only when that differs from what is held. Nothing waits for the bus: the
 * constructor returns before the first answers arrive, so both values start out unknown.
 */
#include "platform/DesktopLook.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace platform {
namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kScheme = QStringLiteral("color-scheme");
const QString kInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");

// Read answers a variant inside a variant; SettingChanged sends one level.
QVariant unwrap(QVariant value) {
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

PortalDesktopLook::PortalDesktopLook() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Subscribing before the first refresh() means a change made while the reads are under way is
    // still reported.
    bus.connect(kPortal, kPath, kSettings, QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
    refresh();
}

void PortalDesktopLook::refresh() {
    read(kAppearance, kScheme);
    read(kInterface, kAnimations);
}

void PortalDesktopLook::read(const QString& group, const QString& key) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortal, kPath, kSettings, QStringLiteral("Read"));
    call << group << key;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, group, key](QDBusPendingCallWatcher* done) {
                // An error or empty reply leaves the held value as it was. The watcher is a child
                // of this object and deletes itself once handled, so repeated refreshes do not
                // pile up.
                const QDBusMessage reply = done->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    store(group, key, unwrap(reply.arguments().constFirst()));
                done->deleteLater();
            });
}

void PortalDesktopLook::settingChanged(const QString& group, const QString& key,
                                       const QDBusVariant& value) {
    store(group, key, unwrap(value.variant()));
}

void PortalDesktopLook::store(const QString& group, const QString& key, const QVariant& value) {
    std::optional<bool> answer;
    if (group == kAppearance && key == kScheme) {
        // 1 prefers dark, 2 prefers light, 0 has no preference.
        const uint scheme = value.toUInt();
        // 1 gives true and 2 gives false; 0, any other number or a value that is no number leaves
        // `answer` empty, meaning unknown.
        if (scheme == 1 || scheme == 2) answer = scheme == 1;
        if (answer == dark_) return;
        dark_ = answer;
    } else if (group == kInterface && key == kAnimations) {
        // Only a real bool counts: a string such as "true" would convert, but is taken as unknown.
        if (value.metaType() == QMetaType::fromType<bool>()) answer = value.toBool();
        if (answer == animations_) return;
        animations_ = answer;
    } else {
        return;
    }
    emit changed();
}

} // namespace platform
