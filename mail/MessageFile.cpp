#include "mail/MessageFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MailParse::MessageFile {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isRegularNonEmpty(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size > 0;
}

} // namespace

std::optional<int64_t> size(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !isRegularNonEmpty(st)) return std::nullopt;
    return static_cast<int64_t>(st.st_size);
}

std::optional<Contents> read(const std::filesystem::path& path, int64_t limit) {
    if (limit <= 0 || !size(path)) return std::nullopt;
    // O_NONBLOCK and the check on the descriptor: a path swapped for a FIFO after the lstat
    // must not hang the reader.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !isRegularNonEmpty(st)) return std::nullopt;
    Contents contents;
    contents.fileSize = static_cast<int64_t>(st.st_size);
    auto wanted = static_cast<size_t>(std::min<int64_t>(contents.fileSize, limit));
    contents.bytes.resize(wanted);
    size_t got = 0;
    while (got < wanted) {
        ssize_t n = ::read(fd.get(), contents.bytes.data() + got, wanted - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    contents.bytes.resize(got);
    if (got == 0) return std::nullopt;
    return contents;
}

} // namespace MailParse::MessageFile
