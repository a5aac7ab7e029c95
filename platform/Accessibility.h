#pragma once
#include "platform/Injectable.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {

// Announcements to assistive technologies (screen readers), at high priority.
class Accessibility {
public:
    virtual ~Accessibility() = default;
    virtual void announce(const QString& text) = 0;
};

// Qt accessibility. With Qt 6.8 or later an announcement event; with an older Qt the accessible
// name of the announcer item (the toast) changes to the text, which screen readers speak. The
// item is a QWidget, or a QML item that declares a string property "accessibleName" and binds
// Accessible.name to it.
class QtAccessibility final : public Accessibility {
public:
    void announce(const QString& text) override;
    void setAnnouncer(QObject* item) { announcer_ = item; }

private:
    QPointer<QObject> announcer_;
};

using AccessibilitySeam = Injectable<Accessibility, QtAccessibility>;
inline Accessibility& accessibility() {
    return AccessibilitySeam::get();
}

} // namespace platform
