/*
 * Wraps POSIX file calls so that a link in the last part of a path is not followed, and so that
 * callers learn of failure from the returned value. Replacing writers fill a temporary file beside
 * the target, rename it into place and unlink it when a step fails, while appending writers hand
 * over each record in a single write. Whole-file, line and copy reads open their source through
 * RegularFile, and the streamed copies pass through pump() and writeAll().
 */
#include "foundation/Files.h"

#include "base/Descriptor.h"
#include "base/RegularFile.h"
#include "base/TemporaryNames.h"
#include "foundation/Log.h"
#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace Files {
namespace {

// write() may take only part of the data, so the loop goes on from what was taken: with 4 of 10
// bytes written, the next call offers the last 6.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

void logRefusedOnce(const QString& path) {
    static QMutex mutex;
    static QSet<QString> logged;
    {
        // The inner scope releases the mutex before the log call, so it guards just the set of
        // paths.
        QMutexLocker lock(&mutex);
        if (logged.contains(path)) return;
        logged.insert(path);
    }
    Log::i(QStringLiteral("fișier ignorat, nu este un fișier obișnuit sau nu se poate citi: ") +
           QFileInfo(path).fileName());
}

} // namespace

bool writeAtomic(const QString& path, const QByteArray& data, Lasting lasting) {
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    // lstat() describes a link itself rather than its target, so a link is seen as not regular and
    // refused. With nothing found, only ENOENT lets the write go on: after another error it is
    // unknown what the path holds.
    const bool existed = ::lstat(name.constData(), &old) == 0;
    if (existed ? !S_ISREG(old.st_mode) : errno != ENOENT) return false;

    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp = QByteArray::fromStdString(TemporaryNames::ofAtomicWrite(name.toStdString()));
        if (temp.isEmpty()) return false;
        // The umask narrows 0666 as for an ordinary new file. A name already taken gives EEXIST,
        // and the loop asks for another name, 16 tries in all.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    Descriptor file(fd);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data.constData(), size_t(data.size()));
    // The rename brings the temporary file's own mode along, so the old file's permission bits are
    // copied to it first.
    if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // Synchronised before the rename, so that after a crash the name does not stand for data that
    // never reached the disk.
    if (lasting == Lasting::durable) ok = ok && ::fsync(fd) == 0;
    // close() stands first so that it runs even when an earlier step failed.
    ok = file.close() && ok;
    // rename() replaces the name itself: a link put there meanwhile is replaced, never followed.
    if (ok) ok = ::rename(temp.constData(), name.constData()) == 0;
    if (!ok) ::unlink(temp.constData());
    return ok;
}

void removeTemporaries(const QString& path) {
    TemporaryNames::sweepAtomicWrites(QFile::encodeName(path).toStdString());
}

bool append(const QString& path, const QByteArray& record) {
    Appender file(path);
    const bool written = file.append(record);
    return file.close() && written;
}

Appender::Appender(const QString& path) {
    // Appending alone would need no read access; the pread() of the last byte does.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return;
    struct stat st {};
    // An empty file keeps this value, so its first record is not preceded by a blank line.
    char last = '\n';
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)) {
        ::close(fd);
        return;
    }
    cutLine_ = last != '\n';
    fd_ = fd;
}

Appender::~Appender() {
    close();
}

bool Appender::append(const QByteArray& record) {
    if (fd_ < 0) return false;
    // After a file ending in "ab", the record "cd\n" goes out as "\ncd\n", line feed and record
    // together.
    const QByteArray out = cutLine_ ? '\n' + record : record;
    // One write, so a concurrent writer's record never lands inside this one.
    ssize_t written;
    do {
        written = ::write(fd_, out.constData(), size_t(out.size()));
    } while (written < 0 && errno == EINTR);
    if (written != out.size()) return false;
    cutLine_ = false;
    return true;
}

bool Appender::close() {
    if (fd_ < 0) return true;
    // fd_ is cleared as the descriptor is closed, so the destructor or a second close() cannot
    // close the same number again, which may by then belong to another file.
    return ::close(std::exchange(fd_, -1)) == 0;
}

Contents readStored(const QString& path, qint64 maxBytes) {
    RegularFile::Contents file = RegularFile::read(QFile::encodeName(path).toStdString(), maxBytes,
                                                   RegularFile::Over::refuse);
    using Status = RegularFile::Contents::Status;
    // A missing file is an ordinary answer and is not logged.
    if (file.status == Status::missing) return {Contents::Status::missing, {}};
    if (file.status == Status::unreadable) {
        logRefusedOnce(path);
        return {Contents::Status::unreadable, {}};
    }
    return {Contents::Status::ok, QByteArray::fromStdString(file.bytes)};
}

std::optional<QByteArray> read(const QString& path) {
    Contents contents = readStored(path);
    if (contents.status != Contents::Status::ok) return std::nullopt;
    return std::move(contents.bytes);
}

std::unique_ptr<RegularFile::LineReader> lines(const QString& path, size_t maxLine) {
    return std::make_unique<RegularFile::LineReader>(QFile::encodeName(path).toStdString(),
                                                     maxLine);
}

namespace {

// Copies what is left of `from` to the end of `to`; `last` gets the last byte copied (left as it
// is when nothing was).
bool pump(int from, int to, char* last = nullptr) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the file and means success; a negative count is a read error.
        if (n <= 0) return n == 0;
        if (!writeAll(to, buffer.constData(), size_t(n))) return false;
        if (last) *last = buffer.at(qsizetype(n) - 1);
    }
}

int openRegular(const QString& path, RegularFile::Contents::Status& status) {
    return RegularFile::open(QFile::encodeName(path).toStdString(), status);
}

// A new file at `path` (mode 0600), never through a link.
int createNew(const QByteArray& path) {
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

} // namespace

bool writeNew(const QString& path, const QByteArray& data) {
    const QByteArray name = QFile::encodeName(path);
    Descriptor out(createNew(name));
    if (out.get() < 0) return false;
    const bool ok = writeAll(out.get(), data.constData(), size_t(data.size())) && out.close();
    if (!ok) ::unlink(name.constData());
    return ok;
}

bool joinLinesAtomic(const QString& path, const QStringList& sources) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    ::unlink(temp.constData());
    // The exclusive create would fail on a leftover ".tmp", which is why it is unlinked just
    // before.
    Descriptor out(createNew(temp));
    if (out.get() < 0) return false;
    bool ok = true;
    for (const QString& source : sources) {
        RegularFile::Contents::Status status = RegularFile::Contents::Status::missing;
        Descriptor in(openRegular(source, status));
        // Reset for each source, so an empty or absent one adds no blank line. Sources "a" and
        // "b\n" give "a\nb\n".
        char last = '\n';
        ok = ok && (in.get() < 0 || pump(in.get(), out.get(), &last));
        ok = ok && (last == '\n' || writeAll(out.get(), "\n", 1));
    }
    ok = ok && ::fsync(out.get()) == 0;
    ok = out.close() && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok) ::unlink(temp.constData());
    return ok;
}

bool copyRegular(const QString& from, const QString& to) {
    RegularFile::Contents::Status status = RegularFile::Contents::Status::missing;
    Descriptor source(openRegular(from, status));
    // The old target goes even when the source cannot be opened, so earlier content is not taken
    // for the result of this copy.
    if (source.get() < 0) {
        ::unlink(QFile::encodeName(to).constData());
        return false;
    }
    return copyOpen(source.get(), to);
}

bool copyOpen(int source, const QString& to) {
    const QByteArray target = QFile::encodeName(to);
    ::unlink(target.constData());
    Descriptor out(createNew(target));
    if (out.get() < 0) return false;
    bool ok = pump(source, out.get());
    ok = out.close() && ok;
    if (!ok) ::unlink(target.constData());
    return ok;
}

bool renameNoReplace(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    // The kernel checks for the target and renames in one step; a separate check would leave a gap
    // in which a file could appear.
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0;
}

QString moveAside(const QString& path, const QString& word) {
    const QString stamp = platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + u'.' + word + u'-' + stamp;
    for (int n = 2; !renameNoReplace(path, target); ++n) {
        // errno still tells why the last rename failed: a taken name moves on to the next suffix,
        // up to "-100", and another error gives up at once.
        if (n > 100 || errno != EEXIST) return {};
        target = path + u'.' + word + u'-' + stamp + u'-' + QString::number(n);
    }
    return target;
}

} // namespace Files
