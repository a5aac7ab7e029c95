#include "platform/HomeFolder.h"

#include "base/BaseFolder.h"

#include <QFile>

namespace platform {

QString PosixHomeFolder::path() const {
    return QFile::decodeName(QByteArray::fromStdString(BaseFolder::home()));
}

} // namespace platform
