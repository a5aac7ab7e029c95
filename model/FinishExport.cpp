#include "model/FinishExport.h"

#include "export/CopyRecheck.h"
#include "export/ExportManifest.h"
#include "export/Exporter.h"
#include "export/Reconcile.h"
#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "freespace/CleanupMeta.h"

#include <QFile>
#include <QFileInfo>

namespace FinishExport {
namespace {

constexpr int kCloudPathLimit = 380;

// Packs the staged folder into a fresh archive beside it, tests it and only then gives it its
// name; the archive's digest, or none.
std::optional<QString> pack(const QString& stagingRoot, const QString& zipPath) {
    const QString part = zipPath + QStringLiteral(".part");
    QFile::remove(part); // never add to what an earlier attempt left
    const QFileInfo folder(stagingRoot.chopped(1));
    // The folder itself is the archive's top entry, so zip runs from its parent; the paths
    // travel as arguments, never inside the script.
    const int zipped =
        Exporter::run(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("cd \"$1\" && exec /usr/bin/zip -r -q -X -y \"$2\" \"$3\""),
                       QStringLiteral("sh"), folder.path(), part, folder.fileName()});
    const bool good = zipped == 0 && Exporter::run(QStringLiteral("/usr/bin/unzip"),
                                                   {QStringLiteral("-tq"), part}) == 0;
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

    phase(QStringLiteral("exp.ph.verify1"), 0.0);
    Exporter::applyNames(a.stagingRoot);
    const QStringList files = Exporter::listEml(a.stagingRoot);
    if (files.isEmpty()) {
        r.errorKey = QStringLiteral("exp.nothing");
        Exporter::removeStagingCopy(a.stagingRoot);
        return r;
    }

    const ExportManifest::Check check = ExportManifest::check(a.stagingRoot, files, hooks.progress);
    r.files = int(files.size());
    r.bytes = check.bytes;
    r.invalid = check.invalid;
    r.partial = !clean(r, a.expected);

    if (!ExportManifest::writeManifest(a.stagingRoot + ExportManifest::manifestFile, check.rows))
        return fail(QStringLiteral("exp.failed"));
    const QList<Cleanup::Meta> metas = Cleanup::buildMeta(a.stagingRoot, check.rows);
    const bool metaWritten = !metas.isEmpty() && Cleanup::writeMeta(a.stagingRoot, metas);
    const QString readme = ExportManifest::readmeText(History::stamp(), r.files, r.bytes,
                                                      Reconcile::quarantineCount(a.stagingRoot));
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
        const std::optional<QString> sha = pack(a.stagingRoot, in.zipPath);
        if (!sha) return fail(QStringLiteral("exp.failed"));
        in.zipSha = *sha;
        const QFileInfo zipInfo(in.zipPath);
        in.zipBytes = zipInfo.exists() ? zipInfo.size() : check.bytes;
    }

    CopyRecheck::Hooks copyHooks;
    copyHooks.phase = [&](const QString& key) { phase(key, 0.0); };
    copyHooks.progress = hooks.progress;
    copyHooks.freeBytes = freeBytes;
    const CopyRecheck::Outcome out = CopyRecheck::run(in, copyHooks);
    if (!out.errorKey.isEmpty()) {
        r.detail = out.detail;
        return fail(out.errorKey);
    }
    r.dest = out.dest;
    r.ok = !r.partial;
    return r;
}

} // namespace FinishExport
