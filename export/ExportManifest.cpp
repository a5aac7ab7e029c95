/*
 * Inspects and hashes the staged messages in parallel, then folds the results into manifest rows
 * and totals in one plain loop. Rows can be turned into the manifest text or written out one by
 * one; both ways share one header and one line format, so their output agrees. The readme text is
 * put together separately from figures passed in.
 */
#include "export/ExportManifest.h"

#include "export/AtomicWrite.h"
#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace ExportManifest {
namespace {

constexpr int kProgressEvery = 25;

} // namespace

Check check(const QString& root, const QStringList& files,
            const std::function<void(double)>& progress) {
    const qsizetype n = files.size();
    std::vector<std::pair<Exporter::Inspection, QString>> found(static_cast<size_t>(n));
    std::atomic<qsizetype> done{0};
    forEachIndex(n, [&](qsizetype i) {
        // Each index has its own preallocated slot, so the workers need no lock and the results
        // keep the order of `files`.
        found[size_t(i)] = Exporter::inspectAndHash(root + files[i]);
        // fetch_add() returns the count before this file, so 60 files report 0, 25/60 and 50/60,
        // but not 1. Calls from different threads can arrive out of order.
        const qsizetype finished = done.fetch_add(1);
        if (progress && finished % kProgressEvery == 0) progress(double(finished) / double(n));
        return true;
    });

    Check c;
    c.rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const auto& [inspection, sha] = found[size_t(i)];
        if (!inspection.valid || sha.isEmpty()) {
            // Beyond 50 names only the count goes on: 60 bad files give 50 entries and an
            // `invalid` of 60. Their rows are still added below.
            if (c.invalid < Check::namedInvalid)
                c.invalidFiles.append(
                    files[i] + QStringLiteral(" (") +
                    (sha.isEmpty() ? QStringLiteral("unreadable") : inspection.reason) + u')');
            ++c.invalid;
        }
        c.rows.append({files[i], inspection.bytes, sha, inspection.messageID});
        c.bytes += inspection.bytes;
        c.longestPath = std::max(c.longestPath, int(files[i].size()));
    }
    return c;
}

namespace {

const QString kManifestHeader = QStringLiteral("path,bytes,sha256,message_id\n");

// The path comes first and quoted, a form that ExportCheck's row reader depends on; size and
// digest go in bare.
QString manifestLine(const Exporter::Row& r) {
    return Exporter::csvEscape(r.path) + QLatin1Char(',') + QString::number(r.bytes) +
           QLatin1Char(',') + r.sha + QLatin1Char(',') + Exporter::csvEscape(r.messageID) +
           QLatin1Char('\n');
}

} // namespace

QString manifestText(const QList<Exporter::Row>& rows) {
    QString text = kManifestHeader;
    for (const Exporter::Row& r : rows)
        text += manifestLine(r);
    return text;
}

bool writeManifest(const QString& path, const QList<Exporter::Row>& rows) {
    AtomicWrite file(path);
    bool ok = file.write(kManifestHeader);
    for (qsizetype i = 0; ok && i < rows.size(); ++i)
        ok = file.write(manifestLine(rows[i]));
    // The first failed write ends the loop, and commit() is then not called.
    return ok && file.commit();
}

QString readmeText(const QString& stamp, int files, qint64 bytes, int quarantined) {
    QString text = QStringLiteral("Dovane export ") + stamp + QStringLiteral("\nmessages: ") +
                   QString::number(files) + QStringLiteral("\nbytes: ") + QString::number(bytes) +
                   QStringLiteral("\nverification: every file checked (non-empty, mail headers) "
                                  "and SHA-256 recorded in MANIFEST.csv; the copy at the "
                                  "destination is re-hashed and compared.\n");
    if (quarantined >= 1)
        text += QStringLiteral("recovery: ") + QString::number(quarantined) +
                QStringLiteral(" incomplete file(s) from an interrupted run were set aside on "
                               "this computer (not part of this export); those messages were "
                               "exported again.\n");
    return text;
}

} // namespace ExportManifest
