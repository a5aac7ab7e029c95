/*
 * Supplies the home folder from BaseFolder and the desktop folder from Qt's standard locations.
 */
#include "platform/HomeFolder.h"

#include "base/BaseFolder.h"

#include <QFile>
#include <QStandardPaths>

namespace platform {

QString PosixHomeFolder::path() const {
    return QFile::decodeName(QByteArray::fromStdString(BaseFolder::home()));
}

std::optional<QString> desktopFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An empty answer has no leading slash either, so it also gives none.
    if (!folder.startsWith(u'/')) return std::nullopt;
    return folder;
}

} // namespace platform
