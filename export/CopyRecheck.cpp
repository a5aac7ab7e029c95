/*
 * Brings a staged export, a folder or a zip, to its destination in stages: space and destination
 * checks, a copy under a provisional name, a flush, a read-back against known SHA-256 digests, and
 * a rename to the final name. run() removes the staged copy only after that. An interrupted copy
 * leaves the provisional item, and a later run() that comes to the same final name reuses what
 * still matches; a copy that fails the read-back is dropped. For folders, FolderCopy::copy() must
 * come before check(), which skips what copy() put in `reused`.
 */
#include "export/CopyRecheck.h"

#include "export/ExportManifest.h"
#include "export/FileOps.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "platform/Parallel.h"
#include "platform/TreeWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <atomic>
#include <cerrno>

namespace CopyRecheck {
namespace {

constexpr int kEvery = 25;

// Carries an errno value out of the nested copy steps to the one catch in run(), which keeps the
// provisional copy.
struct CopyError {
    int number = 0;
};

QString joined(const QString& dir, const QString& name) {
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

bool exists(const QString& path) {
    // exists() follows a link, so a dangling one would look like a free name; isSymLink() catches
    // it.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

void dropPart(const QString& path) {
    fileOps().removeTree(path);
}

void copyOne(const QString& from, const QString& to) {
    if (const int error = fileOps().copy(from, to)) throw CopyError{error};
}

// The copy reaches the medium before check 2 reads it back from there.
void makeDurable(const QString& part) {
    if (const int error = fileOps().makeDurable(part)) throw CopyError{error};
}

// The copy of a folder export: the messages, then the summary files, MANIFEST.csv last.
struct FolderCopy {
    const Input& in;
    const Hooks& hooks;
    QString part;
    Outcome& out;
    QSet<QString> reused;
    QSet<QString> folders; // made or found during this copy

    QStringList copyList() const {
        QStringList list;
        for (const Exporter::Row& r : in.rows)
            list.append(r.path);
        list.append(ExportManifest::readmeFile);
        if (in.metaWritten) list.append(ExportManifest::metaFile);
        list.append(ExportManifest::manifestFile);
        return list;
    }

    void makeFolder(const QString& folder) {
        if (folders.contains(folder)) return;
        // mkpath() tells only success or failure, so errno is cleared first; when it stays 0, EIO
        // stands in.
        errno = 0;
        if (!QDir().mkpath(folder)) throw CopyError{errno ? errno : EIO};
        folders.insert(folder);
    }

    // Empty, or the failure key.
    QString copy(qint64 reserve) {
        if (!QDir().mkpath(part)) throw CopyError{errno ? errno : EIO};
        const QStringList list = copyList();
        const QSet<QString> wanted(list.begin(), list.end());
        // What an earlier attempt left, so the rest of the list is known to be absent; anything
        // else there (a link or pipe included) is no part of the export and goes.
        QSet<QString> present;
        QStringList strangers;
        TreeWalk::walk(part, [&](const QString& rel, TreeWalk::Kind kind) {
            if (kind == TreeWalk::Kind::folder) return;
            if (wanted.contains(rel))
                present.insert(rel);
            else
                strangers.append(rel);
        });
        for (const QString& rel : std::as_const(strangers))
            QFile::remove(part + rel);
        // The readme, meta and manifest files get no digest from the rows, so one left by an
        // earlier attempt is copied again.
        QHash<QString, QString> digests;
        for (const Exporter::Row& r : in.rows)
            if (!r.sha.isEmpty()) digests.insert(r.path, r.sha);
        for (qsizetype k = 0; k < list.size(); ++k) {
            const QString& rel = list[k];
            const QString target = part + rel;
            if (present.contains(rel)) {
                const auto digest = digests.constFind(rel);
                // Reuse rests on the content, not on name or size: a file cut short by an
                // interruption has another digest and is replaced.
                if (digest != digests.constEnd() && Exporter::sha256(target) == *digest) {
                    ++out.reused;
                    reused.insert(rel);
                    continue;
                }
                if (!QFile::remove(target)) throw CopyError{errno ? errno : EIO};
            }
            makeFolder(QFileInfo(target).path());
            copyOne(in.stagingRoot + rel, target);
            ++out.copied;
            // k counts reused files too, but those have gone on above: this passes at 0, 25, 50
            // and so on, except where the file at that position was reused.
            if (k % kEvery != 0) continue;
            if (hooks.progress) hooks.progress(double(k) / double(list.size()));
            const std::optional<qint64> free = hooks.freeBytes(in.destPath);
            // Unknown free space does not stop the copy. The reserve is tested again as files
            // land, since the disk may fill up after the estimate in run().
            if (free && *free < reserve) {
                Log::i(QStringLiteral("copiere la destinație oprită: spațiu sub rezervă · "
                                      "refolosite=%1 copiate=%2 · folderul provizoriu se "
                                      "păstrează pentru reluare")
                           .arg(out.reused)
                           .arg(out.copied));
                return QStringLiteral("exp.diskLow");
            }
        }
        return {};
    }

    // Check 2, several files at a time: reads that wait on the medium overlap.
    bool check() const {
        const qsizetype n = in.rows.size();
        std::atomic<qsizetype> done{0};
        const bool whole = forEachIndex(n, [&](qsizetype i) {
            const Exporter::Row& r = in.rows[i];
            const qsizetype finished = done.fetch_add(1);
            if (finished % kEvery == 0 && hooks.progress)
                hooks.progress(double(finished) / double(n));
            // copy() has already hashed this file against the same r.sha.
            if (reused.contains(r.path)) return true;
            const std::optional<QString> sha = Exporter::sha256OnMedium(part + r.path);
            // A row with no digest fails here: the copy's hash must be non-empty, so it cannot
            // equal an empty r.sha.
            return sha && !sha->isEmpty() && *sha == r.sha;
        });
        if (!whole || !exists(part + ExportManifest::manifestFile)) return false;
        // The meta file has no digest to go by, so it is compared with the staged original.
        return !in.metaWritten || Exporter::sha256OnMedium(part + ExportManifest::metaFile) ==
                                      Exporter::sha256(in.stagingRoot + ExportManifest::metaFile);
    }
};

} // namespace

// With "Mail.zip" and "Mail_2.zip" taken, gives "Mail_3": the number goes before the extension,
// and the extension is not part of the result.
QString freeBase(const QString& dest, const QString& name, const QString& extension) {
    QString base = name;
    for (int n = 2; exists(joined(dest, base + extension)); ++n)
        base = name + QLatin1Char('_') + QString::number(n);
    return base;
}

Outcome run(const Input& in, const Hooks& hooks) {
    Outcome out;
    auto fail = [&](const QString& key) {
        out.errorKey = key;
        out.dest.clear();
        return out;
    };
    const qint64 size = in.zip ? in.zipBytes : in.bytes;
    const qint64 reserve = Exporter::sameVolume(in.destPath, Paths::staging())
                               ? Exporter::reserveBytes
                               : Exporter::destReserveBytes;
    // Room for the data, 5% more and the reserve: 1,000,000,000 bytes need 1,050,000,000 plus the
    // reserve. When the free space is unknown, this test is passed over.
    if (const std::optional<qint64> free = hooks.freeBytes(in.destPath);
        free && *free < size + size / 20 + reserve)
        return fail(QStringLiteral("exp.noSpace"));
    if (hooks.phase) hooks.phase(QStringLiteral("exp.ph.copy"));
    if (const std::optional<QString> problem =
            Exporter::destProblem(in.destPath, in.zip ? std::optional(in.zipBytes) : std::nullopt))
        return fail(*problem);

    const QString extension = in.zip ? QStringLiteral(".zip") : QString();
    // The caller's base is kept while it is free, because the provisional name is derived from it:
    // the same base finds the copy left by an earlier attempt.
    const QString base = !in.base.isEmpty() && !exists(joined(in.destPath, in.base + extension))
                             ? in.base
                             : freeBase(in.destPath, in.name, extension);
    const QString finalPath =
        joined(in.destPath, base) + (in.zip ? extension : QStringLiteral("/"));
    const QString part = partOf(finalPath);

    FolderCopy folder{in, hooks, part, out, {}};
    bool zipReused = false;
    try {
        if (in.zip) {
            if (exists(part)) {
                if (Exporter::sha256(part) == in.zipSha)
                    zipReused = true;
                else
                    QFile::remove(part);
            }
            if (zipReused) {
                ++out.reused;
            } else {
                copyOne(in.zipPath, part);
                out.copied = 1;
            }
        } else if (const QString key = folder.copy(reserve); !key.isEmpty()) {
            return fail(key);
        }
        makeDurable(part);
    } catch (const CopyError& e) {
        Log::i(QStringLiteral("copiere la destinație întreruptă · POSIX %1 · refolosite=%2 "
                              "copiate=%3 · folderul provizoriu se păstrează pentru reluare")
                   .arg(e.number)
                   .arg(out.reused)
                   .arg(out.copied));
        out.detail = QStringLiteral("POSIX ") + QString::number(e.number);
        return fail(QStringLiteral("exp.copyFailed"));
    }
    Log::i(QStringLiteral("copiere la destinație: refolosite=%1 copiate=%2")
               .arg(out.reused)
               .arg(out.copied));

    if (hooks.phase) hooks.phase(QStringLiteral("exp.ph.verify2"));
    const bool good =
        in.zip ? zipReused || Exporter::sha256OnMedium(part) == in.zipSha : folder.check();
    if (!good) {
        // Bad content must not stay for a later attempt to build on, unlike the interrupted copy
        // above.
        dropPart(part);
        return fail(QStringLiteral("exp.failed"));
    }
    if (hooks.beforeRename && !hooks.beforeRename(finalPath))
        return fail(QStringLiteral("exp.failed"));
    const QString renameTarget = in.zip ? finalPath : finalPath.chopped(1);
    if (!Files::renameNoReplace(in.zip ? part : part.chopped(1), renameTarget))
        return fail(QStringLiteral("exp.failed"));
    // The final name is on the medium before the staged copy, the other copy, goes.
    if (fileOps().makeDurable(renameTarget) != 0) return fail(QStringLiteral("exp.failed"));
    // Set only now, so a non-empty dest means that the rename and its flush succeeded.
    out.dest = finalPath;
    if (hooks.afterRename) hooks.afterRename(finalPath);
    dropStaged(in);
    return out;
}

// Both forms lie beside the final name, so the rename stays within one folder: "/d/Mail/" gives
// "/d/Mail.dovane-part.noindex/", and "/d/Mail.zip" gives "/d/Mail.zip.dovane-part".
QString partOf(const QString& finalPath) {
    return finalPath.endsWith(u'/') ? finalPath.chopped(1) + QStringLiteral(".dovane-part.noindex/")
                                    : finalPath + QStringLiteral(".dovane-part");
}

// stagingRoot must end with "/", which is cut off here. The results are not looked at: a leftover
// does not undo a finished export.
void dropStaged(const Input& in) {
    Exporter::removeStagingCopy(in.stagingRoot.chopped(1));
    if (in.zip) QFile::remove(in.zipPath);
}

} // namespace CopyRecheck
