/*
 * Moves export folders and deletes them for good, then brings the location registry, the settings
 * and the archive index into line. move() checks both ends, tries a plain rename on one volume and
 * otherwise copies to a temporary folder, makes that durable, compares it, renames it into place
 * and only then removes the source. recordPlace() runs after the folder has its new name, so a
 * failed move leaves the records alone. deleteExport() likewise removes the folder first and
 * clears the records only when that succeeded.
 */
#include "export/ExportAdmin.h"

#include "export/ExportLocationsRecord.h"
#include "export/Exporter.h"
#include "export/FileOps.h"
#include "foundation/ExportLocations.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/State.h"
#include "foundation/Tables.h"
#include "mail/MailIndex.h"
#include "platform/HomeFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace ExportAdmin {
namespace {

// Room demanded beyond the files' own bytes when copying: an export of 1 GiB needs 1,073,741,824 +
// 67,108,864 = 1,140,850,688 free bytes.
constexpr qint64 kSpaceMargin = 64ll * 1024 * 1024;
// With 120 files, progress is reported at 50 and 100, and copyTree() adds a last report at 120.
constexpr int kProgressEvery = 50;
// A regular file of this name directly in the folder is what marks it as an export; both move()
// and deleteExport() refuse a folder without it.
const QString kManifest = QStringLiteral("MANIFEST.csv");
const QStringList kIndexCompanions = {QStringLiteral("-wal"), QStringLiteral("-shm")};

MoveOutcome failure(const char* key, int files = 0) {
    MoveOutcome out;
    out.error = QString::fromLatin1(key);
    out.files = files;
    return out;
}

QString canonical(const QString& path) {
    return QString::fromStdString(MailIndex::canonicalRoot(path.toStdString()));
}

// The path with every link resolved, or the lexical form when it does not exist.
QString resolved(const QString& path) {
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(path) : real;
}

// The folder itself counts as inside. A root that already ends with "/" gets no second one, since
// nothing starts with "//" when the root is "/".
bool inside(const QString& folder, const QString& root) {
    return folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// exists() follows links and is false for one whose target is gone, so the link itself is asked
// for too; otherwise a name taken by a dangling link would look free.
bool somethingAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool regularFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

QString joined(const QString& folder, const QString& name) {
    return folder == u"/" ? folder + name : folder + u'/' + name;
}

// Changes the setting only when it names the export that moved; a setting that is empty or names
// another export stays as it is. Both sides are normalized, so a different spelling of the same
// folder still matches.
void followSetting(const QString& key, const QString& from, const QString& value) {
    const QString stored = State::get(key);
    if (!stored.isEmpty() && ExportLocations::normalize(stored) == ExportLocations::normalize(from))
        State::set(key, value);
}

// The archive index and its journal files follow the folder; an index already at the new
// place is kept.
void moveIndex(const QString& from, const QString& to) {
    const QString oldDb = QString::fromStdString(MailIndex::indexPath(from.toStdString()));
    const QString newDb = QString::fromStdString(MailIndex::indexPath(to.toStdString()));
    if (oldDb == newDb || !QFileInfo::exists(oldDb) || somethingAt(newDb)) return;
    // When the index itself cannot be renamed, its companions stay beside it. Their own renames
    // are not checked, as they need not exist.
    if (!Files::renameNoReplace(oldDb, newDb)) return;
    for (const QString& suffix : kIndexCompanions)
        Files::renameNoReplace(oldDb + suffix, newDb + suffix);
}

void record(const QString& src, const QString& target, const Size& size) {
    recordPlace(src, target);
    Log::i(QStringLiteral("export mutat: ") + src + QStringLiteral(" → ") + target +
           QStringLiteral(" (") + QString::number(size.files) + QStringLiteral(" fișiere)"));
}

// Copies `src` into the new folder `tmp`. Links, and anything neither a folder nor a regular
// file, stop the copy: the export would not be whole at its new place.
bool copyTree(const QString& src, const QString& tmp, int total, const Progress& progress) {
    int copied = 0;
    const bool walked = walk(src, [&](const Entry& e) {
        const QString s = src + u'/' + e.relative;
        const QString d = tmp + u'/' + e.relative;
        switch (e.kind) {
        case Entry::Kind::folder:
            // Parents are visited before their contents, so a file's folder is already there when
            // the file is copied.
            return QDir().mkpath(d);
        case Entry::Kind::file:
            // copyFile() returns a value only on failure, so a result here means an error and
            // stops the walk.
            if (copyFile(s, d)) return false;
            ++copied;
            if (progress && copied % kProgressEvery == 0) progress(copied, total);
            return true;
        case Entry::Kind::link:
        case Entry::Kind::other:
            return !somethingAt(s); // gone meanwhile: nothing to copy
        }
        return false;
    });
    if (walked && progress) progress(copied, total);
    return walked;
}

// Compares with what the medium holds: the copy is durable by now.
bool sameFiles(const QString& src, const QString& tmp) {
    // Both lists are sorted and leave out the same skipped names, so they can be compared
    // directly. A file added to the source during the copy makes them differ and the move fails
    // before anything is removed.
    const QStringList files = filesOf(src);
    if (files != filesOf(tmp)) return false;
    for (const QString& p : files)
        if (!identical(src + u'/' + p, tmp + u'/' + p, true)) return false;
    return true;
}

} // namespace

// The settings are written with a trailing "/", while the registry and the index get the trimmed
// paths. The result speaks for the registry alone; settings and index are updated even if that
// write failed.
bool recordPlace(const QString& from, const QString& to) {
    const QString src = ExportLocations::trim(from);
    const QString target = ExportLocations::trim(to);
    const bool recorded = ExportLocations::record(QStringLiteral("move"), src, target);
    followSetting(QStringLiteral("lastExportRoot"), src, target + u'/');
    followSetting(QStringLiteral("exportIgnoredRoot"), src, target + u'/');
    moveIndex(src, target);
    return recorded;
}

MoveOutcome move(const QString& root, const QString& toFolder, const Progress& progress) {
    const QString src = ExportLocations::trim(root);
    const QString dest = ExportLocations::trim(toFolder);
    const QFileInfo srcInfo(src);
    if (src.isEmpty() || !Tables::isClean(src) || srcInfo.isSymLink() || !srcInfo.isDir() ||
        !regularFile(src + u'/' + kManifest))
        return failure("ea.err.notFound");
    const QFileInfo destInfo(dest);
    if (dest.isEmpty() || !Tables::isClean(dest) || !destInfo.isDir() || !destInfo.isWritable())
        return failure("ea.err.destMissing");
    const QString target = joined(dest, srcInfo.fileName());

    // Lexical forms, and with links resolved, so a link cannot hide the export itself.
    const QString realSrc = resolved(src);
    const QString realDest = resolved(dest);
    // Moving "/a/X" into "/a" gives "/a/X" again, which is refused as the same place; moving it
    // into "/a/X/sub" would copy the folder into itself and is refused by the next check.
    if (canonical(target) == canonical(src) || joined(realDest, srcInfo.fileName()) == realSrc)
        return failure("ea.err.same");
    if (inside(canonical(dest), canonical(src)) || inside(realDest, realSrc))
        return failure("ea.err.inside");
    if (somethingAt(target)) return failure("ea.err.exists");

    // Measured before anything changes, as the space check, the progress total and the later
    // failure results all need these numbers.
    const Size measured = size(src);
    MoveOutcome out;
    out.files = measured.files;
    bool renamed = false;
    if (Exporter::sameVolume(src, dest)) {
        renamed = Files::renameNoReplace(src, target);
        // Two mounts of one file system share a device but cannot rename across: copy.
        if (!renamed && errno != EXDEV) return failure("ea.err.rename", measured.files);
    }
    if (!renamed) {
        const std::optional<qint64> free = Exporter::availableBytes(dest);
        // Free space that cannot be read does not stop the move; a full disk then shows up as a
        // copy error.
        if (free && *free < measured.bytes + kSpaceMargin)
            return failure("ea.err.space", measured.files);
        const QString tmp = target + QStringLiteral(".dovane-moving");
        // Clears what an interrupted move left under this name. If that fails, mkdir() refuses the
        // existing folder, so a copy never mixes with old files.
        removeTree(tmp);
        if (!QDir().mkdir(tmp)) return failure("ea.err.copy", measured.files);
        // The copy is on the medium before it is compared and long before the source goes.
        if (!copyTree(src, tmp, measured.files, progress) || fileOps().makeDurable(tmp) != 0) {
            removeTree(tmp);
            return failure("ea.err.copy", measured.files);
        }
        if (!sameFiles(src, tmp)) {
            removeTree(tmp);
            return failure("ea.err.verify", measured.files);
        }
        // The temporary folder lies beside the target, so this is a rename within one folder, and
        // it does not replace something that took the name during the copy.
        if (!Files::renameNoReplace(tmp, target)) {
            removeTree(tmp);
            return failure("ea.err.rename", measured.files);
        }
        // Without its new name on the medium the export could be lost with the old folder.
        const int unsynced = fileOps().makeDurable(target);
        // The source is removed only if the sync returned 0; otherwise removeTree() is not called
        // at all and the sync error becomes the text of the remark.
        const std::optional<QString> error =
            unsynced ? std::optional(QString::fromLocal8Bit(std::strerror(unsynced)))
                     : removeTree(src);
        // The export is already complete at its new place, so a leftover old folder is a remark on
        // a success, not a failure, and the new place is still recorded.
        if (error) {
            out.note = QStringLiteral("ea.note.oldRemains");
            out.noteArg = *error;
        }
    }
    record(src, target, measured);
    out.ok = true;
    out.newRoot = target + u'/';
    return out;
}

DeleteInfo deleteInfo(const QString& root) {
    const QString r = ExportLocations::normalize(root);
    DeleteInfo info;
    // fileName() is empty for a path ending in "/", hence the trimmed form.
    info.name = QFileInfo(ExportLocations::trim(r)).fileName();
    const Size measured = size(ExportLocations::trim(r));
    info.files = measured.files;
    info.bytes = measured.bytes;
    return info;
}

DeleteResult deleteExport(const QString& root, const QString& typedName) {
    using Kind = DeleteResult::Kind;
    const QString r = ExportLocations::trim(root);
    const QString name = QFileInfo(r).fileName();
    // An empty text is refused on its own, because a root such as "/" has an empty name and would
    // otherwise match it.
    if (typedName.isEmpty() || typedName != name) return {Kind::mismatch, {}};
    if (!Tables::isClean(r)) return {Kind::unsafe, {}};

    // The rules hold for the folder that would really go, whatever links lead to it.
    const QString real = resolved(ExportLocations::trim(QDir::cleanPath(r)));
    // At least three path parts are required: "/Volumes/Disk" has 2 and is refused,
    // "/Volumes/Disk/Export" has 3 and passes.
    if (real.split(u'/', Qt::SkipEmptyParts).size() <= 2) return {Kind::unsafe, {}};
    for (const QString& home : {platform::realHome(), QDir::homePath()})
        if (!home.isEmpty() && real == resolved(home)) return {Kind::unsafe, {}};
    // A missing folder ends here as unsafe too, since resolved() then returns its lexical path and
    // isDir() is false.
    const QFileInfo folder(real);
    if (!folder.isDir() || folder.isSymLink() || !regularFile(real + u'/' + kManifest))
        return {Kind::unsafe, {}};

    // On failure part of the tree may remain, so index, registry and settings are left untouched
    // and still name it.
    if (const std::optional<QString> error = removeTree(real)) return {Kind::failed, *error};
    const QString db = QString::fromStdString(MailIndex::indexPath(r.toStdString()));
    QFile::remove(db);
    for (const QString& suffix : kIndexCompanions)
        QFile::remove(db + suffix);
    ExportLocations::record(QStringLiteral("forget"), r);

    const QString normalized = ExportLocations::normalize(r);
    // These five settings describe the last export together, so they are cleared together, and
    // only when that export is the one deleted.
    if (ExportLocations::normalize(State::get(QStringLiteral("lastExportRoot"))) == normalized)
        for (const char* key : {"lastExportAt", "lastExportCount", "lastExportDest",
                                "lastExportRoot", "lastExportOk"})
            State::set(QString::fromLatin1(key), {});
    if (ExportLocations::normalize(State::get(QStringLiteral("exportIgnoredRoot"))) == normalized)
        State::set(QStringLiteral("exportIgnoredRoot"), {});
    Log::i(QStringLiteral("export șters definitiv: ") + r);
    return {Kind::ok, {}};
}

} // namespace ExportAdmin
