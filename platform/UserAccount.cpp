/*
 * Looks up the process's real user ID in the password database; both names stay empty when the
 * lookup fails or finds no entry.
 */
#include "platform/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

UserIdentity PosixUserAccount::identity() const {
    UserIdentity id;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no fixed limit, and 16384 bytes serve then.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || !result) return id;
    id.loginName = QString::fromLocal8Bit(pw.pw_name);
    if (pw.pw_gecos)
        id.fullName = QString::fromLocal8Bit(pw.pw_gecos).section(u',', 0, 0).trimmed();
    return id;
}

} // namespace platform
