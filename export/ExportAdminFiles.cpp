#include "export/ExportAdminFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ExportAdmin {
namespace {

constexpr qint64 kCompareChunk = 1 << 20;
constexpr std::size_t kCopyChunk = 4 << 20;

bool skippedPath(const QString& relative) {
    for (const QStringView part : QStringView(relative).split(u'/'))
        if (skip(part.toString())) return true;
    return false;
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

bool skip(const QString& name) {
    return name == u".DS_Store" || name.startsWith(u"._");
}

bool walk(const QString& root, const std::function<bool(const Entry&)>& visit) {
    const QFileInfo top(root);
    if (!top.isDir() || top.isSymLink()) return false;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const qsizetype cut = root.endsWith(u'/') ? root.size() : root.size() + 1;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(cut);
        if (skippedPath(relative)) continue;
        const QFileInfo info = it.fileInfo();
        Entry entry{relative, Entry::Kind::other, 0};
        if (info.isSymLink())
            entry.kind = Entry::Kind::link;
        else if (info.isDir())
            entry.kind = Entry::Kind::folder;
        else if (info.isFile()) {
            entry.kind = Entry::Kind::file;
            entry.bytes = info.size();
        }
        if (!visit(entry)) return false;
    }
    return true;
}

Size size(const QString& root) {
    Size total;
    walk(root, [&](const Entry& e) {
        if (e.kind == Entry::Kind::file) {
            ++total.files;
            total.bytes += e.bytes;
        }
        return true;
    });
    return total;
}

QStringList filesOf(const QString& root) {
    QStringList out;
    walk(root, [&](const Entry& e) {
        if (e.kind == Entry::Kind::file) out.append(e.relative);
        return true;
    });
    out.sort();
    return out;
}

bool identical(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    for (;;) {
        const QByteArray ca = fa.read(kCompareChunk);
        const QByteArray cb = fb.read(kCompareChunk);
        if (ca != cb) return false;
        if (ca.isEmpty()) return fa.error() == QFile::NoError && fb.error() == QFile::NoError;
    }
}

std::optional<QString> copyFile(const QString& from, const QString& to) {
    Fd in{::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0) return errorText(errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return errorText(errno);
    if (!S_ISREG(st.st_mode)) return errorText(EINVAL);
    const QByteArray target = QFile::encodeName(to);
    Fd out{::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  st.st_mode & 0777)};
    if (out.fd < 0) return errorText(errno);
    const auto fail = [&](int error) -> std::optional<QString> {
        ::close(out.fd);
        out.fd = -1;
        ::unlink(target.constData());
        return errorText(error);
    };
    std::vector<char> buffer(kCopyChunk);
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer.data() + done, std::size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return fail(errno);
            }
            done += w;
        }
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.fd, times); // the time is a courtesy; its failure spoils nothing
    const int closed = ::close(out.fd);
    out.fd = -1;
    if (closed != 0) {
        const int error = errno;
        ::unlink(target.constData());
        return errorText(error);
    }
    return std::nullopt;
}

std::optional<QString> removeTree(const QString& path) {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                error);
    if (error) return QString::fromLocal8Bit(error.message().c_str());
    return std::nullopt;
}

} // namespace ExportAdmin
