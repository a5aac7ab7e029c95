/*
 * Derives the mount root a path should belong to from its text alone, and checks a root against
 * the kernel's mount table. volumeRootOf() touches no disk, so it also works for a volume that is
 * absent. mounted() reads the table anew on each call and compares mount points as exact strings,
 * so a root with a trailing slash does not match.
 */
#include "platform/Volumes.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace platform {
namespace {

// The mount point field of mountinfo escapes space, TAB, line feed and backslash as "\ooo".
QString unescapeMountPoint(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash: "My\040Disk" becomes "My Disk". A
        // sequence that is not octal is kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

} // namespace

QList<MountEntry> parseMountTable(const QByteArray& table) {
    QList<MountEntry> entries;
    for (const QByteArray& line : table.split('\n')) {
        // Counted from 0, field 4 is the mount point. The search for "-" starts at 6, past the
        // fixed fields, so a "-" among those is not taken for the separator.
        const QList<QByteArray> fields = line.split(' ');
        // The optional fields end at "-"; the file-system type follows it.
        const qsizetype separator = fields.indexOf(QByteArrayLiteral("-"), 6);
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size()) continue;
        entries.append({unescapeMountPoint(fields[4]), QString::fromUtf8(fields[separator + 1])});
    }
    return entries;
}

std::optional<QString> volumeRootOf(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (!path.startsWith(u'/')) return std::nullopt;
    // Gives none when the path has too few parts: at depth 3, "/media/USER/X/a.txt" yields
    // "/media/USER/X", but "/media/USER" yields none.
    const auto root = [&](int depth) -> std::optional<QString> {
        if (parts.size() < depth) return std::nullopt;
        return u'/' + parts.mid(0, depth).join(u'/');
    };
    const QString first = parts.value(0);
    if (first == u"Volumes" || first == u"mnt") return root(2);
    if (first == u"media") return root(3);
    if (first == u"run" && parts.value(1) == u"media") return root(4);
    return std::nullopt;
}

bool LinuxVolumes::mounted(const QString& root) {
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) return QFileInfo::exists(root);
    const QList<MountEntry> entries = parseMountTable(table.readAll());
    return std::any_of(entries.begin(), entries.end(),
                       [&](const MountEntry& e) { return e.mountPoint == root; });
}

bool LinuxVolumes::exists(const QString& path) {
    return QFileInfo::exists(path);
}

} // namespace platform
