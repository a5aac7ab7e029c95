#pragma once
#include "platform/Injectable.h"

#include <QObject>
#include <optional>

class QDBusVariant;

namespace platform {

// What the desktop asks of applications' looks: a dark or a light colour scheme, and whether
// animations are on. Each is unknown until the desktop has answered, and stays unknown where the
// desktop has no such setting. `changed` arrives on the main thread.
class DesktopLook : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<bool> prefersDark() const = 0;
    virtual std::optional<bool> animationsEnabled() const = 0;
    // Asks the desktop again without waiting; `changed` follows if an answer differs.
    virtual void refresh() = 0;

signals:
    void changed();
};

// The freedesktop settings portal ("color-scheme" of "org.freedesktop.appearance",
// "enable-animations" of "org.gnome.desktop.interface"), read asynchronously and kept current by
// its SettingChanged signal. No session bus or no portal: both stay unknown.
class PortalDesktopLook final : public DesktopLook {
    Q_OBJECT
public:
    PortalDesktopLook();
    std::optional<bool> prefersDark() const override { return dark_; }
    std::optional<bool> animationsEnabled() const override { return animations_; }
    void refresh() override;

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& group, const QString& key);
    void store(const QString& group, const QString& key, const QVariant& value);

    std::optional<bool> dark_;
    std::optional<bool> animations_;
};

using DesktopLookSeam = Injectable<DesktopLook, PortalDesktopLook>;
inline DesktopLook& desktopLook() {
    return DesktopLookSeam::get();
}

} // namespace platform
