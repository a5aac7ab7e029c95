#pragma once
#include "platform/Accessibility.h"

#include <QStringList>

namespace platform {

// Records every announcement; installs itself for its lifetime.
class AccessibilityDouble final : public Accessibility {
public:
    AccessibilityDouble() { AccessibilitySeam::set(this); }
    ~AccessibilityDouble() override { AccessibilitySeam::set(nullptr); }
    void announce(const QString& text) override { announced.append(text); }

    QStringList announced;
};

} // namespace platform
