#include "standin/quick/QuickContent.h"

#include "standin/quick/QuickFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

namespace QuickContent {
namespace {

// The whole file, in the kernel: a message is never split into reads and writes here.
bool copyBytes(int from, int to) {
    for (;;) {
        const ssize_t n = ::sendfile(to, from, nullptr, 1 << 30);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
    }
}

// The source's bytes in a new file beside the target, then linked under the target's name
// unless something took it meanwhile: a reader never sees half a copy under it.
bool copyTo(const std::string& source, const std::string& target) {
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    std::string part = target.substr(0, target.rfind('/') + 1) + ".copy-XXXXXX";
    const int to = ::mkostemp(part.data(), O_CLOEXEC);
    bool done = to >= 0 && copyBytes(from, to);
    ::close(from);
    if (to < 0) return false;
    done = ::close(to) == 0 && done && ::link(part.c_str(), target.c_str()) == 0;
    ::unlink(part.c_str());
    return done;
}

} // namespace

std::optional<std::string> word(std::string_view id, const std::string& target,
                                const QuickMailbox::Where* where) {
    if (QuickFiles::plainNumber(id) < 0 || !where) return "missing";
    const auto file = QuickMailbox::fileOf(where->dir, where->base);
    if (!file) return std::nullopt;
    // Only a new file named as asked: never over something that is there.
    const bool fits = !target.empty() && target.front() == '/' && target.size() > 4 &&
                      target.compare(target.size() - 4, 4, ".eml") == 0 &&
                      !QuickMailbox::exists(target);
    return fits && copyTo(file->path, target) ? "ok" : "failed";
}

} // namespace QuickContent
