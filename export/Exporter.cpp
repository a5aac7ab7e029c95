/*
 * Lists and measures the files of an export folder, and finds and removes abandoned copies in the
 * staging folders. The listings and the folder sizes rest on the same tree walk. The search
 * filters by name, kept paths and age before it measures an entry, while removal checks the path
 * afresh and does not rely on the search.
 */
#include "export/Exporter.h"

#include "export/FileOps.h"
#include "export/StagingName.h"
#include "foundation/Paths.h"
#include "platform/Clock.h"
#include "platform/TreeWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace Exporter {

QStringList listEml(const QString& root) {
    QStringList found;
    TreeWalk::walk(root, [&](const QString& rel, TreeWalk::Kind) {
        if (rel.endsWith(QLatin1String(".eml"))) found.append(rel);
    });
    // Sorting makes the list independent of the order in which the walk meets the files.
    found.sort();
    return found;
}

QStringList listAllFiles(const QString& root) {
    QStringList found;
    TreeWalk::walk(root, [&](const QString& rel, TreeWalk::Kind kind) {
        if (kind == TreeWalk::Kind::folder) return;
        if (kind == TreeWalk::Kind::link) {
            // Only a link needs a stat: what it points at decides.
            const QFileInfo target(root + rel);
            if (!target.exists() || target.isDir()) return;
        }
        found.append(rel);
    });
    return found;
}

qint64 entryBytes(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat() describes the link itself, so a link is caught here; a failed call also counts 0.
    if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode)) return 0; // never followed
    if (!S_ISDIR(st.st_mode)) return st.st_size;
    const QString root = path.endsWith(u'/') ? path : path + u'/';
    qint64 sum = 0;
    TreeWalk::walk(root, [&](const QString& rel, TreeWalk::Kind kind) {
        if (kind != TreeWalk::Kind::file) return;
        struct stat file {};
        // The type is asked again because an entry can change after the walk saw it; one that is
        // gone adds nothing.
        if (::lstat(QFile::encodeName(root + rel).constData(), &file) == 0 && S_ISREG(file.st_mode))
            sum += file.st_size;
    });
    return sum;
}

QList<Orphan> orphans(const std::optional<QString>& keep, double minAge, const QString& root) {
    QSet<QString> kept;
    if (keep) {
        QString base = *keep;
        // For a `keep` of "/s/E/" the kept paths are "/s/E", "/s/E.zip" and
        // "/s/E.quarantine.noindex". The slash has to go because `path` below is built without
        // one.
        if (base.endsWith(u'/')) base.chop(1);
        kept = {base, base + QStringLiteral(".zip"), base + QStringLiteral(".quarantine.noindex")};
    }
    // A staging folder replaced by a link holds nothing of ours.
    if (!StagingName::isOwnFolder(root)) return {};
    const QDateTime now = platform::clock().now();
    std::optional<QStringList> names = TreeWalk::children(root);
    if (!names) return {};
    names->sort();
    QList<Orphan> found;
    for (const QString& name : *names) {
        if (!name.startsWith(exportPrefix)) continue;
        const QString path = root + name;
        if (kept.contains(path)) continue;
        const QFileInfo info(path);
        const QDateTime modified = info.lastModified();
        if (!modified.isValid()) continue;
        // With a `minAge` of 3600, an entry changed 3599.5 seconds ago stays out, as does one
        // dated in the future, whose age is negative.
        if (double(modified.msecsTo(now)) / 1000.0 < minAge) continue;
        found.append({path, entryBytes(path)});
    }
    return found;
}

QList<Orphan> allOrphans(const std::optional<QString>& keep, double minAge) {
    return orphans(keep, minAge, Paths::staging()) + orphans(keep, minAge, Paths::legacyStaging());
}

bool isStagingCopy(const QString& path) {
    const QFileInfo info(path);
    QString parent = info.path();
    if (!parent.endsWith(u'/')) parent += u'/';
    const QString name = info.fileName();
    if (!name.startsWith(exportPrefix) || name.size() == exportPrefix.size()) return false;
    // Inside a staging folder replaced by a link, a copy would be someone else's folder.
    return (parent == Paths::staging() || parent == Paths::legacyStaging()) &&
           StagingName::isOwnFolder(parent);
}

bool removeStagingCopy(const QString& path) {
    QString clean = path;
    // With a trailing slash QFileInfo gives an empty file name, and isStagingCopy() would refuse
    // the copy.
    while (clean.endsWith(u'/'))
        clean.chop(1);
    if (!isStagingCopy(clean)) return false;
    return !fileOps().removeTree(clean);
}

} // namespace Exporter
