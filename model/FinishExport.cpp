#include "model/FinishExport.h"

#include "export/CopyRecheck.h"
#include "export/ExportManifest.h"
#include "export/Exporter.h"
#include "export/FileOps.h"
#include "export/Reconcile.h"
#include "export/StagingName.h"
#include "export/ZipWriter.h"
#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "freespace/CleanupMeta.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <utility>

namespace FinishExport {
namespace {

constexpr int kCloudPathLimit = 380;

// Where the archive is made before it is tested and takes its name.
QString packingPath(const QString& zipPath) {
    return zipPath + QStringLiteral(".part");
}

// Packs the staged folder into a fresh archive beside it, tests it and only then gives it its
// name; the archive's digest, or none. The archive holds what a folder export holds: the
// engine's side files stay out, and so does a metadata file this attempt did not write.
std::optional<QString> pack(const QString& stagingRoot, const QString& zipPath, bool metaWritten) {
    const QString part = packingPath(zipPath);
    QFile::remove(part); // never add to what an earlier attempt left
    const QFileInfo folder(stagingRoot.chopped(1));
    QStringList left{QStringLiteral(".dovane-*")};
    if (!metaWritten) left.append(ExportManifest::metaFile);
    const bool good =
        ZipWriter::pack(folder.path(), folder.fileName(), left, part) &&
        Exporter::run(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), part}) == 0;
    const std::optional<QString> sha = good ? Exporter::sha256(part) : std::nullopt;
    if (!sha || sha->isEmpty()) {
        QFile::remove(part);
        return std::nullopt;
    }
    QFile::remove(zipPath); // an archive of an earlier attempt is ours and stale
    if (!Files::renameNoReplace(part, zipPath)) {
        QFile::remove(part);
        return std::nullopt;
    }
    return sha;
}

// The files check 1 found invalid, by name, where the user can find them: the log.
void logInvalid(const ExportManifest::Check& check) {
    for (const QString& file : check.invalidFiles)
        Log::i(QStringLiteral("export: fișier invalid (verificarea 1): ") + file);
    if (check.invalid > check.invalidFiles.size())
        Log::i(QStringLiteral("export: încă %1 fișiere invalide nenumite")
                   .arg(check.invalid - check.invalidFiles.size()));
}

std::mutex gWatchMutex;
std::function<void(Point)> gWatch;

} // namespace

void watch(std::function<void(Point)> watcher) {
    std::lock_guard lock(gWatchMutex);
    gWatch = std::move(watcher);
}

void reached(Point point) {
    std::function<void(Point)> watcher;
    {
        std::lock_guard lock(gWatchMutex);
        watcher = gWatch;
    }
    if (watcher) watcher(point);
}

int dropUnfinishedPacking(const QString& name) {
    const QString zipPath = Paths::staging() + name + QStringLiteral(".zip");
    // A name that would lead out of staging, or a staging folder that is a link, is not ours.
    if (!Exporter::isStagingCopy(zipPath)) return 0;
    return ZipWriter::removeUnfinished(packingPath(zipPath));
}

FinishState judged(const ExportResult& r) {
    FinishState f;
    f.ok = !r.partial;
    f.partial = r.partial;
    f.files = r.files;
    f.bytes = r.bytes;
    f.invalid = r.invalid;
    f.unaccounted = r.unaccounted;
    return f;
}

namespace {

// The final name without its folder, its "/" or its ".zip".
QString baseOf(const QString& finalPath) {
    QString name = finalPath;
    if (name.endsWith(u'/')) name.chop(1);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    if (name.endsWith(QLatin1String(".zip"))) name.chop(4);
    return name;
}

bool present(const QString& path) {
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Whether the item at the final path is the export staged here: its manifest (or, packed, the
// archive itself) is the staged one. With the staged copy gone there is nothing to tell it by.
bool stagedAs(const Args& a, const QString& finalPath) {
    const QString staged = finalPath.endsWith(u'/')
                               ? a.stagingRoot + ExportManifest::manifestFile
                               : Paths::staging() + a.name + QStringLiteral(".zip");
    if (!present(staged)) return true;
    const QString placed =
        finalPath.endsWith(u'/') ? finalPath + ExportManifest::manifestFile : finalPath;
    const std::optional<QString> ours = Exporter::sha256(staged);
    return ours && Exporter::sha256(placed) == ours;
}

// An earlier attempt got past the checks: when the export already carries its final name,
// what is left is removing the staged copy, and the result is the one judged then. None when
// the rename did not happen, so the checks and the copy run again.
std::optional<ExportResult> afterRename(const Args& a, const Hooks& hooks, ExportResult r) {
    FinishState f = *a.finish;
    if (f.step == FinishState::Step::chosen) {
        if (present(CopyRecheck::partOf(f.dest)) || !present(f.dest) || !stagedAs(a, f.dest))
            return std::nullopt;
        f.step = FinishState::Step::renamed;
        if (hooks.note) hooks.note(f);
    }
    // Gone before it was recorded: nothing to record. Or its final name may not be on the medium
    // yet: the staged copy stays until it is.
    if (!present(f.dest) || fileOps().makeDurable(f.dest) != 0) {
        r.errorKey = QStringLiteral("exp.failed");
        r.keptPath = StagingName::isOwnFolder(a.stagingRoot) ? a.stagingRoot : QString();
        return r;
    }
    CopyRecheck::Input staged;
    staged.stagingRoot = a.stagingRoot;
    staged.zip = !f.dest.endsWith(u'/');
    staged.zipPath = Paths::staging() + a.name + QStringLiteral(".zip");
    CopyRecheck::dropStaged(staged);
    reached(Point::unstaged);
    r.ok = f.ok;
    r.partial = f.partial;
    r.files = f.files;
    r.bytes = f.bytes;
    r.invalid = f.invalid;
    r.unaccounted = f.unaccounted;
    r.dest = f.dest;
    return r;
}

} // namespace

int unaccounted(int scopeTotal, int saved, int engineErrors, int partialDownloads, int abortCode) {
    if (abortCode != 0 || scopeTotal < 1) return 0;
    const qint64 missing = qint64(scopeTotal) - saved - engineErrors - partialDownloads;
    return missing > 0 ? int(missing) : 0;
}

bool clean(const ExportResult& r, int saved) {
    return r.abortCode == 0 && r.unaccounted == 0 && r.invalid == 0 && r.engineErrors == 0 &&
           r.files == saved && r.partialDownloads == 0;
}

bool cloudNeedsZip(const Dest& dest, const QString& name, int longestPath) {
    return dest.kind == DestKind::cloud &&
           dest.path.size() + name.size() + longestPath + 2 > kCloudPathLimit;
}

ExportResult run(const Args& a, const Hooks& hooks) {
    ExportResult r;
    r.engineErrors = a.engineErrors;
    r.partialDownloads = a.partialDownloads;
    r.abortCode = a.abortCode;
    r.scopeTotal = a.scopeTotal;
    r.unaccounted =
        unaccounted(a.scopeTotal, a.expected, a.engineErrors, a.partialDownloads, a.abortCode);
    auto fail = [&](const QString& key) {
        r.errorKey = key;
        r.dest.clear();
        r.keptPath = a.stagingRoot;
        return r;
    };
    auto phase = [&](const QString& key, std::optional<double> progress) {
        if (hooks.phase) hooks.phase(key, progress);
    };
    if (a.finish)
        if (const std::optional<ExportResult> done = afterRename(a, hooks, r)) return *done;
    // A linked staging folder would have every check and copy read from elsewhere.
    if (!StagingName::isOwnFolder(a.stagingRoot)) return fail(QStringLiteral("exp.failed"));

    phase(QStringLiteral("exp.ph.verify1"), 0.0);
    Exporter::applyNames(a.stagingRoot);
    const QStringList files = Exporter::listEml(a.stagingRoot);
    if (files.isEmpty()) {
        r.errorKey = QStringLiteral("exp.nothing");
        Exporter::removeStagingCopy(a.stagingRoot);
        return r;
    }

    reached(Point::checking);
    const ExportManifest::Check check = ExportManifest::check(a.stagingRoot, files, hooks.progress);
    r.files = int(files.size());
    r.bytes = check.bytes;
    r.invalid = check.invalid;
    r.partial = !clean(r, a.expected);
    logInvalid(check);

    if (!ExportManifest::writeManifest(a.stagingRoot + ExportManifest::manifestFile, check.rows))
        return fail(QStringLiteral("exp.failed"));
    reached(Point::manifest);
    const bool metaWritten = Cleanup::writeMeta(a.stagingRoot, check.rows);
    const QString readme = ExportManifest::readmeText(
        History::stamp(), r.files, r.bytes, Reconcile::dropExported(a.stagingRoot, check.rows));
    if (!Reconcile::writeAtomic(a.stagingRoot + ExportManifest::readmeFile, readme))
        return fail(QStringLiteral("exp.failed"));

    auto freeBytes = hooks.freeBytes ? hooks.freeBytes : Exporter::availableBytes;
    CopyRecheck::Input in;
    in.stagingRoot = a.stagingRoot;
    in.name = a.name;
    in.destPath = a.dest.path;
    in.zip = a.zip || cloudNeedsZip(a.dest, a.name, check.longestPath);
    in.rows = check.rows;
    in.bytes = check.bytes;
    in.metaWritten = metaWritten;
    if (in.zip) {
        in.zipPath = Paths::staging() + a.name + QStringLiteral(".zip");
        const std::optional<qint64> free = freeBytes(Paths::staging());
        if (free && *free < check.bytes + Exporter::reserveBytes)
            return fail(QStringLiteral("exp.diskLow"));
        phase(QStringLiteral("exp.ph.zip"), std::nullopt);
        const std::optional<QString> sha = pack(a.stagingRoot, in.zipPath, metaWritten);
        if (!sha) return fail(QStringLiteral("exp.failed"));
        reached(Point::packed);
        in.zipSha = *sha;
        const QFileInfo zipInfo(in.zipPath);
        in.zipBytes = zipInfo.exists() ? zipInfo.size() : check.bytes;
    }

    if (a.finish) in.base = baseOf(a.finish->dest);

    CopyRecheck::Hooks copyHooks;
    std::atomic<bool> copying = false; // progress comes from several threads during check 2
    copyHooks.phase = [&](const QString& key) {
        phase(key, 0.0);
        copying = key == QLatin1String("exp.ph.copy");
        if (copying && in.zip) reached(Point::copying);
        if (key == QLatin1String("exp.ph.verify2")) reached(Point::verifying);
    };
    copyHooks.progress = [&](double p) {
        if (copying.exchange(false)) reached(Point::copying); // a first file is copied
        if (hooks.progress) hooks.progress(p);
    };
    copyHooks.freeBytes = freeBytes;
    FinishState state = judged(r);
    copyHooks.beforeRename = [&](const QString& finalPath) {
        state.dest = finalPath;
        if (hooks.note && !hooks.note(state)) return false;
        reached(Point::renaming);
        return true;
    };
    copyHooks.afterRename = [&](const QString&) {
        reached(Point::renamed);
        state.step = FinishState::Step::renamed;
        if (hooks.note) hooks.note(state);
    };
    const CopyRecheck::Outcome out = CopyRecheck::run(in, copyHooks);
    if (!out.errorKey.isEmpty()) {
        r.detail = out.detail;
        return fail(out.errorKey);
    }
    r.dest = out.dest;
    r.ok = !r.partial;
    reached(Point::unstaged);
    return r;
}

} // namespace FinishExport
