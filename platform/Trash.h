#pragma once
#include "platform/Injectable.h"

#include <QString>

namespace platform {

// The desktop's trash, where a removed file can still be taken back from.
class Trash {
public:
    virtual ~Trash() = default;
    // Moves the file or folder at `path` to the trash. Blocking: never on the main thread.
    // False when it is still where it was.
    virtual bool moveToTrash(const QString& path) = 0;
};

// The freedesktop trash of the user's home (QFile::moveToTrash).
class DesktopTrash final : public Trash {
public:
    bool moveToTrash(const QString& path) override;
};

using TrashSeam = Injectable<Trash, DesktopTrash>;
inline Trash& trash() {
    return TrashSeam::get();
}

} // namespace platform
