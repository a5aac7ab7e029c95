/*
 * Small helpers over POSIX files and table text: a shared lock that marks running checks,
 * replacement of a file by rename, and strict parsing of numbers, UTF-8 and separated fields. The
 * functions keep no state between calls; the lock lives in the descriptor shareChecks() returns,
 * and checksAtWork() probes the same file for it.
 */
#include "standin/quick/QuickFiles.h"

#include "base/TemporaryNames.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QuickFiles {
namespace {

int openChecksLock(const std::string& checksLock) {
    return ::open(checksLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
}

} // namespace

int shareChecks(const std::string& checksLock) {
    const int fd = openChecksLock(checksLock);
    if (fd < 0) return -1;
    // This waits while an exclusive flock is held, such as the brief probe in checksAtWork(). A
    // signal only restarts the wait.
    while (::flock(fd, LOCK_SH) != 0)
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    return fd;
}

bool checksAtWork(const std::string& checksLock) {
    const int fd = openChecksLock(checksLock);
    if (fd < 0) return false;
    // An exclusive flock cannot be had while a share is held.
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // gives up the exclusive flock, if it was had
    return busy;
}

bool writeAtomic(const std::string& path, std::string_view data, unsigned mode) {
    const std::string temp = TemporaryNames::ofAtomicWrite(path);
    if (temp.empty()) return false;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The umask can trim the mode given to open(), so the exact one is set here.
    bool ok = ::fchmod(fd, mode) == 0;
    // A write may take only part: if 4 of 10 bytes go out, the next round asks for the other 6. A
    // result of 0 counts as failure, so the loop cannot spin.
    for (size_t done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        done += ok ? size_t(n) : 0;
    }
    // The close comes first in the condition so that it happens even after a failed write, and its
    // own error also prevents the rename.
    ok = ::close(fd) == 0 && ok;
    // rename() replaces the name itself: a link put there meanwhile is replaced, never followed.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool isCleanText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') return false;
            ++i;
            continue;
        }
        // Shortest forms only, no surrogates, nothing past U+10FFFF.
        const int length = c >= 0xC2 && c <= 0xDF   ? 2
                           : c >= 0xE0 && c <= 0xEF ? 3
                           : c >= 0xF0 && c <= 0xF4 ? 4
                                                    : 0;
        if (length == 0 || i + size_t(length) > text.size()) return false;
        // Keeps the payload bits of the lead byte, to which each following byte adds six. E2 82 AC
        // starts as 2, becomes 130, then 8364, which is U+20AC.
        uint32_t code = c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest code that needs so many bytes: E0 9F BF gives 0x7FF,
        // below 0x800, and is refused.
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
            code == 0x85 || code == 0x2028 || code == 0x2029)
            return false;
        i += size_t(length);
    }
    return true;
}

int64_t plainNumber(std::string_view digits) {
    // Eighteen nines still fit an int64_t, so the sum below cannot overflow. Leading zeros are
    // accepted: "007" gives 7.
    if (digits.empty() || digits.size() > 18) return -1;
    int64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<int64_t> wholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    // A lone minus leaves no digits and a second one is not a digit, so both give none.
    const int64_t n = plainNumber(negative ? text.substr(1) : text);
    if (n < 0) return std::nullopt;
    return negative ? -n : n;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    // The parts are views into the text, which must outlive them. Empty parts are kept: "a,,b"
    // split at commas gives three, and a closing separator adds an empty last one.
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

std::string_view field(const std::vector<std::string_view>& row, size_t i) {
    return i < row.size() ? row[i] : std::string_view();
}

} // namespace QuickFiles
