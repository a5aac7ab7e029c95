/*
 * Stands in for the desktop by holding whatever a test sets. refresh() only counts its calls and
 * emits nothing, so a test triggers changed() through the setters.
 */
#pragma once
#include "platform/DesktopLook.h"

namespace platform {

// Desktop settings as a test sets them; installed for the double's lifetime.
class DesktopLookDouble final : public DesktopLook {
public:
    DesktopLookDouble() { DesktopLookSeam::set(this); }
    ~DesktopLookDouble() override { DesktopLookSeam::set(nullptr); }

    std::optional<bool> prefersDark() const override { return dark_; }
    std::optional<bool> animationsEnabled() const override { return animations_; }
    void refresh() override { ++refreshes; }

    void setDark(std::optional<bool> dark) {
        dark_ = dark;
        // Emitted after the store, so listeners read the new value, and even when the value is the
        // same as before.
        emit changed();
    }
    void setAnimations(std::optional<bool> on) {
        animations_ = on;
        emit changed();
    }
    int refreshes = 0;

private:
    std::optional<bool> dark_;
    std::optional<bool> animations_;
};

} // namespace platform
