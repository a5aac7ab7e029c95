#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <memory>

namespace platform {

// The desktop's user notifications and the sound that marks the end of a scan.
class Notifications {
public:
    virtual ~Notifications() = default;
    // True when the running executable is the installed program: only it speaks to the desktop,
    // so test binaries and tools never show anything.
    virtual bool available() const = 0;
    // True while one of the program's windows is the active one.
    virtual bool programInFront() const = 0;
    // Shows a notification at once, without a sound of its own, replacing the one shown earlier
    // under the same id. Does not wait for the desktop; failures are dropped.
    virtual void post(const QString& id, const QString& title, const QString& body) = 0;
    // Plays the end-of-scan sound, where the desktop has a player for it.
    virtual void playSound() = 0;
    // Plays the desktop's alert sound (a wrong answer in a dialog), where it has a player.
    virtual void beep() = 0;
};

// org.freedesktop.Notifications on the session bus, and the sound through canberra-gtk-play.
class DesktopNotifications final : public Notifications {
public:
    // `busName`: a connection made with QDBusConnection::connectToBus, empty for the session bus.
    // `soundPlayer`: the player's path, empty when there is none.
    explicit DesktopNotifications(QString busName = {}, QString soundPlayer = defaultSoundPlayer());

    bool available() const override;
    bool programInFront() const override;
    void post(const QString& id, const QString& title, const QString& body) override;
    void playSound() override;
    void beep() override;

    // The number the notification server gave the last notification under `id`, 0 before its
    // answer came.
    uint shownId(const QString& id) const;

    static QString defaultSoundPlayer(); // canberra-gtk-play on PATH, or empty

private:
    // Plays the sound theme's sound of that name.
    void play(const QString& sound) const;

    struct Shown;
    QString busName_;
    QString soundPlayer_;
    std::shared_ptr<Shown> shown_; // shared with answers still on their way
};

using NotificationsSeam = Injectable<Notifications, DesktopNotifications>;
inline Notifications& notifications() {
    return NotificationsSeam::get();
}

} // namespace platform
