#pragma once
#include "platform/Pasteboard.h"

#include <QStringList>

namespace platform {

// Records every text put on the clipboard; installed for its lifetime.
class PasteboardDouble final : public Pasteboard {
public:
    PasteboardDouble() { PasteboardSeam::set(this); }
    ~PasteboardDouble() override { PasteboardSeam::set(nullptr); }

    void setText(const QString& text) override { copied.append(text); }

    QStringList copied;
};

} // namespace platform
