#include "freespace/ExportFile.h"

#include <QFile>
#include <QStringList>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace Cleanup {
namespace {

QByteArray resolved(const QByteArray& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.constData(), buffer) ? QByteArray(buffer) : QByteArray();
}

bool plainName(const QString& relative) {
    if (relative.isEmpty() || relative.startsWith(u'/') || !relative.endsWith(u".eml"))
        return false;
    for (const QChar c : relative)
        if (c == u'\0' || c == u'\t' || c == u'\r' || c == u'\n') return false;
    for (const QStringView part : QStringView(relative).split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..") return false;
    return true;
}

} // namespace

ExportFiles::ExportFiles(const QString& root) : root_(root) {
    const QByteArray real = resolved(QFile::encodeName(root));
    if (!real.isEmpty()) inside_ = real.endsWith('/') ? real : real + '/';
}

std::optional<QByteArray> ExportFiles::file(const QString& relative) {
    if (inside_.isEmpty() || !plainName(relative)) return std::nullopt;
    const qsizetype slash = relative.lastIndexOf(u'/');
    const QString folder = relative.left(slash + 1);
    auto known = folders_.constFind(folder);
    if (known == folders_.constEnd())
        known = folders_.insert(folder, resolved(QFile::encodeName(root_ + folder)));
    const QByteArray name = QFile::encodeName(relative.mid(slash + 1));
    if (known->isEmpty()) return std::nullopt;
    QByteArray real = (known->endsWith('/') ? *known : *known + '/') + name;
    // The file itself may be a link: then where it leads decides.
    struct stat st {};
    if (::lstat(real.constData(), &st) != 0) return std::nullopt;
    if (S_ISLNK(st.st_mode)) real = resolved(real);
    if (real.isEmpty() || !real.startsWith(inside_)) return std::nullopt;
    return real;
}

} // namespace Cleanup
