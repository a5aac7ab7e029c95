/*
 * Picks the base folder from the environment, falling back to the password database for the home
 * folder. Nothing is cached, so a changed variable takes effect at the next call.
 */
#include "base/BaseFolder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace BaseFolder {
namespace {

// Keeps an unset variable apart from an empty one; the callers treat both as absent.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string passwordHome() {
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 for no fixed limit, hence the default size.
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // The buffer grows while the entry does not fit; getpwuid_r, unlike getpwuid, is safe on
    // any thread.
    for (;;) {
        const int err = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // Doubling ends once the buffer reaches 1 MiB: from 16384 that is six steps, after which
        // ERANGE counts as failure.
        if (err == ERANGE && buffer.size() < (size_t(1) << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err != 0 || !found || !found->pw_dir) return {};
        return found->pw_dir;
    }
}

} // namespace

std::string choose(const std::optional<std::string>& dovaneHome, const std::string& home) {
    return dovaneHome && !dovaneHome->empty() ? *dovaneHome : home;
}

std::string home() {
    const std::optional<std::string> fromEnvironment = environment("HOME");
    if (fromEnvironment && !fromEnvironment->empty()) return *fromEnvironment;
    return passwordHome();
}

std::string path() {
    return choose(environment("DOVANE_HOME"), home());
}

} // namespace BaseFolder
