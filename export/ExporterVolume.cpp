/*
 * Answers questions about an export's destination: how much space it has, whether two paths share
 * a volume, and whether files can really be written there. Space and volume questions go to the
 * nearest existing ancestor, so they work for a folder that has yet to be created. The write test
 * creates the folder, then writes, reads back and removes a small file. The final destination
 * check runs that test before asking for the file system type.
 */
#include "export/Exporter.h"
#include "platform/VolumeFacts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace Exporter {
namespace {

const QByteArray kWriteTestContent = "dovane";

} // namespace

// Climbs one component at a time and ends at "/" at the latest. If only "/a" exists, "/a/b/" loses
// its trailing slash and then its last component, giving "/a". A relative path gives none.
std::optional<QString> nearestExisting(QString path) {
    if (!path.startsWith(u'/')) return std::nullopt;
    while (path != u"/" && !QFileInfo::exists(path)) {
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(u'/');
        path = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    }
    return path;
}

std::optional<qint64> availableBytes(const QString& path) {
    const auto existing = nearestExisting(path);
    if (!existing) return std::nullopt;
    return platform::volumeFacts().availableBytes(*existing);
}

bool sameVolume(const QString& a, const QString& b) {
    const auto first = nearestExisting(a), second = nearestExisting(b);
    if (!first || !second) return false;
    const auto idA = platform::volumeFacts().volumeId(*first);
    const auto idB = platform::volumeFacts().volumeId(*second);
    // A volume that cannot be identified counts as a different one.
    return idA && idB && *idA == *idB;
}

std::optional<QString> fsType(const QString& path) {
    return platform::volumeFacts().fsType(path);
}

namespace {

const QString kWriteTestPrefix = QStringLiteral(".dovane-write-test-");
// A test file lives for milliseconds; one older than this was left by a process that died.
constexpr qint64 kStaleTestSeconds = 60;

// Removes the test files of processes that died during their test: killed at that moment,
// they could not clean up.
void removeStaleTests(const QString& dir) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList left = QDir(dir).entryInfoList({kWriteTestPrefix + u'*'},
                                                       QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& test : left) {
        bool numeric = false;
        const qint64 pid = test.fileName().mid(kWriteTestPrefix.size()).toLongLong(&numeric);
        // Signal 0 only asks whether the process exists. ESRCH alone means it is gone, since EPERM
        // comes from a live process of another user. The pid must be positive because kill treats
        // 0 and negative numbers as process groups.
        const bool gone = numeric && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        // The age limit also catches files whose pid now belongs to another process, or whose name
        // has no number.
        if (gone || test.lastModified().secsTo(now) > kStaleTestSeconds)
            ::unlink(QFile::encodeName(test.filePath()).constData());
    }
}

} // namespace

// Leaves the folder in place, including one it had to create. The pid in the file's name keeps
// processes testing the same folder apart.
bool writeTest(const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    removeStaleTests(dir);
    const QByteArray test =
        QFile::encodeName(dir + u'/' + kWriteTestPrefix + QString::number(::getpid()));
    const auto cleanUp = [&] {
        ::unlink(test.constData());
        return false;
    };
    const int out =
        ::open(test.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) return cleanUp();
    const bool written = ::write(out, kWriteTestContent.constData(),
                                 size_t(kWriteTestContent.size())) == kWriteTestContent.size();
    // close runs even after a failed write, and its own failure counts, since some file systems
    // report a write error only then.
    if (::close(out) != 0 || !written) return cleanUp();
    QFile back(QFile::decodeName(test));
    if (!back.open(QIODevice::ReadOnly) || back.readAll() != kWriteTestContent) return cleanUp();
    back.close();
    ::unlink(test.constData());
    // Removal is part of the test: a folder where the file cannot be deleted again fails.
    return !QFileInfo::exists(QFile::decodeName(test));
}

std::optional<QString> destProblem(const QString& path, std::optional<qint64> zipBytes) {
    // Comes first because it creates the folder, and fsType is given the path itself rather than
    // an existing ancestor.
    if (!writeTest(path)) return QStringLiteral("exp.destWrite");
    // A FAT volume cannot hold a file of 4,000,000,000 bytes or more.
    if (zipBytes && *zipBytes > 3'999'999'999 && fsType(path) == QStringLiteral("msdos"))
        return QStringLiteral("exp.destFat");
    return std::nullopt;
}

} // namespace Exporter
