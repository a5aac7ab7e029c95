#include "export/AtomicWrite.h"
#include "export/Reconcile.h"
#include "foundation/Files.h"
#include "platform/TreeWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Reconcile {

bool writeAtomic(const QString& path, const QString& text) {
    AtomicWrite file(path);
    return file.write(text) && file.commit();
}

Lines completeLines(const QString& path) {
    Lines out;
    const auto bytes = Files::read(path);
    if (!bytes) return out;
    QStringList pieces = QString::fromUtf8(*bytes).split(u'\n');
    if (!pieces.last().isEmpty()) out.torn = 1;
    pieces.removeLast();
    for (const QString& line : pieces)
        if (!line.isEmpty()) out.lines.append(line);
    return out;
}

QString quarantineDir(const QString& root) {
    QString base = root;
    if (base.endsWith(u'/')) base.chop(1);
    return base + QStringLiteral(".quarantine.noindex/");
}

void quarantine(const QString& path, const QString& root, const QString& qroot) {
    if (!path.startsWith(root) || path.split(u'/').contains(QStringLiteral(".."))) return;
    QDir().mkpath(qroot);
    QFile::setPermissions(qroot,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Backups leave it out through the cache tag of the staging folder that holds it.
    const QString destination = qroot + path.mid(root.size());
    QDir().mkpath(QFileInfo(destination).path());
    // The move never replaces a file; a taken name gets the next free suffix.
    if (Files::renameNoReplace(path, destination)) return;
    for (int n = 2; errno == EEXIST && n < 100000; ++n)
        if (Files::renameNoReplace(path, destination + u'.' + QString::number(n))) return;
}

int quarantineCount(const QString& root) {
    int n = 0;
    TreeWalk::walk(quarantineDir(root), [&](const QString&, TreeWalk::Kind kind) {
        if (kind != TreeWalk::Kind::folder) ++n;
    });
    return n;
}

} // namespace Reconcile
