/*
 * Hands the path to Qt and returns its success flag unchanged.
 */
#include "platform/Trash.h"

#include <QFile>

namespace platform {

bool DesktopTrash::moveToTrash(const QString& path) {
    return QFile::moveToTrash(path);
}

} // namespace platform
