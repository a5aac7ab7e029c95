#pragma once
#include "platform/Injectable.h"

#include <QString>

namespace platform {

// The desktop's general clipboard, for plain text.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;
    // Replaces whatever the clipboard held with `text`. Main thread only.
    virtual void setText(const QString& text) = 0;
};

// The application's QClipboard; without a GUI application nothing is copied.
class DesktopPasteboard final : public Pasteboard {
public:
    void setText(const QString& text) override;
};

using PasteboardSeam = Injectable<Pasteboard, DesktopPasteboard>;
inline Pasteboard& pasteboard() {
    return PasteboardSeam::get();
}

} // namespace platform
