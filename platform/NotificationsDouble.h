#pragma once
#include "platform/Notifications.h"

#include <QList>
#include <QStringList>

namespace platform {

// Notifications for tests: records every post, sound and beep, answers the two questions from its
// fields. Installs itself for its lifetime.
class NotificationsDouble final : public Notifications {
public:
    NotificationsDouble() { NotificationsSeam::set(this); }
    ~NotificationsDouble() override { NotificationsSeam::set(nullptr); }

    bool available() const override { return isAvailable; }
    bool programInFront() const override { return inFront; }
    void post(const QString& id, const QString& title, const QString& body) override {
        posts.append({id, title, body});
    }
    void playSound() override { ++sounds; }
    void beep() override { ++beeps; }

    bool isAvailable = true;
    bool inFront = false;
    QList<QStringList> posts; // id, title, body
    int sounds = 0;
    int beeps = 0;
};

} // namespace platform
