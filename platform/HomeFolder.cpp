#include "platform/HomeFolder.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

QString PosixHomeFolder::path() const {
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty()) return QFile::decodeName(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || !result) return {};
    return QFile::decodeName(pw.pw_dir);
}

} // namespace platform
