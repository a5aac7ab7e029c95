/*
 * Cuts and builds Maildir file names, turns folder directory names into paths, and lists, tests
 * and creates the directories on disk. The name functions work on text alone and share one
 * separator, so a base cut off by split comes back unchanged through join. Only the listing,
 * testing and creating functions touch the disk.
 */
#include "standin/Maildir.h"

#include "platform/TreeWalk.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Maildir {
namespace {

const QString kInfo = QStringLiteral(":2,");

} // namespace

QStringView baseOf(QStringView fileName) {
    // The first separator decides: "17.a:2,FS" gives "17.a". The result points into the caller's
    // text, which must outlive it.
    const qsizetype at = fileName.indexOf(kInfo);
    return at < 0 ? fileName : fileName.left(at);
}

FileName split(const QString& fileName) {
    const qsizetype at = fileName.indexOf(kInfo);
    if (at < 0) return {fileName, {}};
    return {fileName.left(at), fileName.mid(at + kInfo.size())};
}

QString join(const QString& base, const QString& flags) {
    QString sorted = flags;
    std::sort(sorted.begin(), sorted.end());
    return base + kInfo + sorted;
}

QString withFlag(const QString& flags, QChar flag, bool on) {
    QString out = flags;
    // Removing first keeps the letter single: "SF" with F on becomes "S", then "SF", then sorted
    // "FS".
    out.remove(flag);
    if (on) out.append(flag);
    std::sort(out.begin(), out.end());
    return out;
}

bool hasFlag(QStringView fileName, QChar flag) {
    const qsizetype at = fileName.indexOf(kInfo);
    return at >= 0 && fileName.sliced(at + kInfo.size()).contains(flag);
}

QStringList folderPath(const QString& dirName) {
    if (dirName.isEmpty()) return {kInbox};
    if (!dirName.startsWith(u'.') || dirName == QLatin1String(".") ||
        dirName == QLatin1String(".."))
        return {};
    const QStringList parts = dirName.mid(1).split(u'.');
    if (std::any_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); }))
        return {};
    // Only a lone Inbox is refused; ".Inbox.Work" has two parts and passes.
    if (parts.size() == 1 && parts.front() == kInbox) return {};
    return parts;
}

QStringList messageFiles(const QString& dir) {
    QStringList names;
    TreeWalk::list(dir, [&](const QString& name, TreeWalk::Kind kind) {
        if (kind == TreeWalk::Kind::file ||
            (kind == TreeWalk::Kind::link && QFileInfo(dir + u'/' + name).isFile()))
            names.append(name);
    });
    // Callers that keep the first file of a repeated base depend on this order.
    names.sort();
    return names;
}

bool isMaildir(const QString& dir) {
    return QFileInfo(dir + QStringLiteral("/cur")).isDir() &&
           QFileInfo(dir + QStringLiteral("/new")).isDir();
}

bool create(const QString& dir) {
    QDir d;
    for (const char* sub : {"cur", "new", "tmp"})
        d.mkpath(dir + u'/' + QLatin1String(sub));
    // The directories found decide, not what mkpath returned.
    return isMaildir(dir) && QFileInfo(dir + QStringLiteral("/tmp")).isDir();
}

} // namespace Maildir
