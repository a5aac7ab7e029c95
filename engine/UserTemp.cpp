/*
 * Picks the temporary folder and makes files and folders in it, under fresh UUID names, for the
 * owner alone. isPrivateName() recognises such names again; it calls folder() anew, so it answers
 * for the environment as it is now, not as it was when the name was made.
 */
#include "engine/UserTemp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserTemp {
namespace {

QString uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool usable(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    return QFileInfo(path).isDir();
}

} // namespace

QString folder() {
    for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR"}) {
        const QString value = qEnvironmentVariable(name);
        if (usable(value)) return QDir::cleanPath(value);
    }
    return QStringLiteral("/tmp");
}

QString makePrivateFile(const QString& prefix, const QString& suffix) {
    const QString path = folder() + u'/' + prefix + uuid() + suffix;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    // The mode asked for may have been narrowed by the umask, never widened: make it exact.
    const bool exact = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    // A file whose mode could not be set is not handed out, and an attempt is made to remove it.
    if (!exact) {
        QFile::remove(path);
        return {};
    }
    return path;
}

QString makePrivateFolder(const QString& prefix) {
    const QString path = folder() + u'/' + prefix + uuid() + u'/';
    // A fresh name made with the final mode: never a folder that someone else prepared.
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    return QDir().mkdir(path, ownerOnly) ? path : QString();
}

bool isPrivateName(const QString& path, const QString& prefix, const QString& suffix) {
    // Without cleanPath() a final "/" would leave fileName() empty.
    const QFileInfo info(QDir::cleanPath(path));
    if (info.isSymLink() || !info.exists() || QDir::cleanPath(info.path()) != folder())
        return false;
    const QString name = info.fileName();
    // 36 is a UUID without braces: 32 hex digits and 4 hyphens. With prefix "run-" and suffix
    // ".json" the name must have 4 + 36 + 5 = 45 characters, so prefix and suffix cannot overlap.
    if (!name.startsWith(prefix) || !name.endsWith(suffix) ||
        name.size() != prefix.size() + 36 + suffix.size())
        return false;
    return !QUuid::fromString(QStringView(name).mid(prefix.size(), 36)).isNull();
}

} // namespace UserTemp
