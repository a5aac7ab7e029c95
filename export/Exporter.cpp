#include "export/Exporter.h"

#include "foundation/Paths.h"
#include "platform/Clock.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace Exporter {

QStringList listEml(const QString& folder) {
    QStringList found;
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".eml"))) found.append(base.relativeFilePath(path));
    }
    found.sort();
    return found;
}

qint64 entryBytes(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) return 0; // never followed
    if (!info.isDir()) return info.size();
    qint64 sum = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo file = it.fileInfo();
        if (file.isFile() && !file.isSymLink()) sum += file.size();
    }
    return sum;
}

QList<Orphan> orphans(const std::optional<QString>& keep, double minAge, const QString& root) {
    QSet<QString> kept;
    if (keep) {
        QString base = *keep;
        if (base.endsWith(u'/')) base.chop(1);
        kept = {base, base + QStringLiteral(".zip"), base + QStringLiteral(".quarantine.noindex")};
    }
    const QDateTime now = platform::clock().now();
    QList<Orphan> found;
    const QStringList names = QDir(root).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!name.startsWith(exportPrefix)) continue;
        const QString path = root + name;
        if (kept.contains(path)) continue;
        const QFileInfo info(path);
        const QDateTime modified = info.lastModified();
        if (!modified.isValid()) continue;
        if (double(modified.msecsTo(now)) / 1000.0 < minAge) continue;
        found.append({path, entryBytes(path)});
    }
    return found;
}

bool isStagingCopy(const QString& path) {
    const QFileInfo info(path);
    QString parent = info.path();
    if (!parent.endsWith(u'/')) parent += u'/';
    const QString name = info.fileName();
    if (!name.startsWith(exportPrefix) || name.contains(QLatin1String("..")) ||
        name.size() == exportPrefix.size())
        return false;
    return parent == Paths::staging() || parent == Paths::legacyStaging();
}

} // namespace Exporter
