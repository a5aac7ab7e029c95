/*
 * Copies one regular file to a new name and computes SHA-256 digests of files. Copying and hashing
 * open their input through the same regular-file check and read it through the same retrying read.
 * The copy reports a failure by throwing std::system_error, after removing any partial target,
 * while the digest functions report an unreadable file as none.
 */
#include "base/Sha256.h"
#include "export/Exporter.h"
#include "platform/FileCopy.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace Exporter {
namespace {

constexpr size_t kCopyChunk = 4194304;

[[noreturn]] void fail(int error, const char* what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Opens a regular file for reading; a FIFO or device never blocks the caller. -1 otherwise.
int openRegular(const QByteArray& name, struct stat* st) {
    // A symbolic link is followed here, so a link to a regular file is accepted.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

ssize_t readSome(int fd, char* buffer, size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

} // namespace

// The source is opened first, so an unreadable one leaves an existing target in place. A failed
// open is reported as EACCES whatever errno said, while later failures carry their own errno. The
// new file gets mode 0644 less the umask, not the source's mode.
void copyPlain(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    struct stat st {};
    const int in = openRegular(source, &st);
    if (in < 0) fail(EACCES, "file-read-no-permission");
    ::unlink(target.constData()); // an existing file there is replaced, never written through
    // O_EXCL makes this fail if the name reappeared after the unlink.
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        fail(EACCES, "file-write-no-permission");
    }
    std::vector<char> buffer(kCopyChunk);
    int error = 0;
    // Doubles as the failure flag: null means no step has failed so far.
    const char* what = nullptr;
    for (;;) {
        const ssize_t n = readSome(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            error = errno, what = "read";
            break;
        }
        if (!platform::writeAll(out, buffer.data(), size_t(n))) {
            error = errno, what = "write";
            break;
        }
    }
    ::close(in);
    // A delayed write error may surface only at close; an earlier error is kept.
    if (::close(out) != 0 && !what) error = errno, what = "close";
    if (what) {
        ::unlink(target.constData());
        fail(error, what);
    }
    // Set after the last write, which would change the modification time again. UTIME_OMIT leaves
    // the access time alone.
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::utimensat(AT_FDCWD, target.constData(), times, 0);
}

namespace {

// The digest of an open file, read to its end; the descriptor is closed.
std::optional<QString> digestOf(int fd) {
    thread_local std::vector<char> buffer(hashChunkBytes);
    Sha256::Stream digest;
    ssize_t n;
    while ((n = readSome(fd, buffer.data(), buffer.size())) > 0)
        digest.update(buffer.data(), size_t(n));
    ::close(fd);
    if (n < 0) return std::nullopt; // a read error must not pass for a hash
    const std::string hex = digest.finishHex();
    if (hex.empty()) return std::nullopt;
    return QString::fromStdString(hex);
}

} // namespace

std::optional<QString> sha256(const QString& path) {
    struct stat st {};
    const int fd = openRegular(QFile::encodeName(path), &st);
    if (fd < 0) return std::nullopt;
    return digestOf(fd);
}

std::optional<QString> sha256OnMedium(const QString& path) {
    struct stat st {};
    const int fd = openRegular(QFile::encodeName(path), &st);
    if (fd < 0) return std::nullopt;
    // Has to come before digestOf reads its first byte.
    platform::dropCached(fd);
    return digestOf(fd);
}

} // namespace Exporter
