/*
 * Appends lines to a file so that success means they were written, synced and closed without
 * error. A missing file is first created with its header, through an unnamed file that is linked
 * into place or, where that is unsupported, by exclusive creation; then it is opened again for
 * appending. The last byte decides whether a header or a line feed must go before the new lines.
 * Descriptors are held by Handle, which closes them on early returns.
 */
#include "freespace/DurableAppend.h"

#include "platform/FileOps.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace Cleanup {
namespace {

constexpr mode_t kMode = 0666; // as every other file of the export, the umask decides

// A descriptor of the file operations, closed at the end of its scope.
class Handle {
public:
    explicit Handle(int fd) : fd_(fd) {}
    ~Handle() {
        if (fd_ >= 0) platform::fileOps().close(fd_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int get() const { return fd_; }
    // The descriptor is given up before closing, so the destructor cannot close it a second time
    // even if this close fails. Callers use this where a close error must count as failure, since
    // the destructor drops the result.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || platform::fileOps().close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n =
            platform::fileOps().write(fd, data.constData() + done, size_t(data.size() - done));
        // A short write continues from the bytes done so far; a result of zero counts as failure,
        // which also keeps the loop from spinning.
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool syncFolder(const QByteArray& folder) {
    Handle dir(platform::fileOps().open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    return dir.get() >= 0 && platform::fileOps().sync(dir.get()) == 0 && dir.close();
}

// Errors that mean "this file system cannot do it", not "this attempt failed".
bool unsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS ||
           error == EPERM;
}

enum class Made { created, existed, failed };

// An unnamed file in the folder, filled and synced, then linked to the name.
Made createLinked(const QByteArray& folder, const QByteArray& name, const QByteArray& header,
                  bool* fallBack) {
    // The file has no name until it is linked, so a crash before that leaves no half-written
    // header under the real name.
    Handle fd(
        platform::fileOps().open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kMode));
    if (fd.get() < 0) {
        *fallBack = unsupported(errno);
        return Made::failed;
    }
    // Synced before the link, so the name cannot appear ahead of its contents.
    if (!writeAll(fd.get(), header) || platform::fileOps().sync(fd.get()) != 0) return Made::failed;
    if (platform::fileOps().linkUnnamed(fd.get(), name.constData()) != 0) {
        if (errno == EEXIST) return Made::existed;
        *fallBack = unsupported(errno);
        return Made::failed;
    }
    return fd.close() ? Made::created : Made::failed;
}

// Where there are no hard links: the name itself, created exclusively.
Made createExclusive(const QByteArray& name, const QByteArray& header) {
    Handle fd(platform::fileOps().open(
        name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kMode));
    if (fd.get() < 0) return errno == EEXIST ? Made::existed : Made::failed;
    const bool ok = writeAll(fd.get(), header) && platform::fileOps().sync(fd.get()) == 0;
    // close stands first so that it runs even when the write or sync failed.
    return fd.close() && ok ? Made::created : Made::failed;
}

bool create(const QString& path, const QByteArray& header) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    bool fallBack = false;
    Made made = createLinked(folder, name, header, &fallBack);
    if (made == Made::failed && fallBack) made = createExclusive(name, header);
    // Linking or creating changes the folder, which needs its own sync for the new name to survive
    // a crash.
    if (made == Made::failed) return false;
    // Another writer made it meanwhile: its header is in place, and its folder synced.
    return made == Made::existed || syncFolder(folder);
}

} // namespace

bool durableAppend(const QString& path, const QByteArray& header, const QByteArray& lines) {
    const QByteArray name = QFile::encodeName(path);
    // Reading is needed for the last byte. O_NONBLOCK keeps the open from hanging on a FIFO before
    // the type check, and O_NOFOLLOW refuses a link as the last component.
    constexpr int flags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = platform::fileOps().open(name.constData(), flags, 0);
    if (fd < 0 && errno == ENOENT) {
        if (!create(path, header)) return false;
        // Also reached when another writer made the file first; both cases go on with the same
        // append flags.
        fd = platform::fileOps().open(name.constData(), flags, 0);
    }
    Handle file(fd);
    struct stat st {};
    // A link, FIFO or folder in the file's place is never written.
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const off_t end = platform::fileOps().seek(file.get(), 0, SEEK_END);
    if (end < 0) return false;
    QByteArray out;
    if (end == 0) {
        out = header;
    } else {
        char last = 0;
        if (platform::fileOps().readAt(file.get(), &last, 1, end - 1) != 1) return false;
        // A file ending in "a,b" gets a line feed first, so the new record does not run on from
        // the torn one.
        if (last != '\n') out = "\n";
    }
    out += lines;
    // The header or line feed shares one buffer with the lines, and O_APPEND places it at the end
    // even if the file grew since the seek.
    if (!writeAll(file.get(), out) || platform::fileOps().sync(file.get()) != 0) return false;
    return file.close();
}

bool syncFolderOf(const QString& path) {
    return syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
}

// Failures also give false, so false does not prove that the last line is whole.
bool endsWithPartialLine(const QString& path) {
    Handle file(platform::fileOps().open(QFile::encodeName(path).constData(),
                                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    struct stat st {};
    // The size test also keeps the offset st_size - 1 from going negative.
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 1)
        return false;
    char last = 0;
    return platform::fileOps().readAt(file.get(), &last, 1, st.st_size - 1) == 1 && last != '\n';
}

} // namespace Cleanup
