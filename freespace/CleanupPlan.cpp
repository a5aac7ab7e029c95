#include "freespace/CleanupPlan.h"

#include "export/Exporter.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupText.h"
#include "freespace/ExportFile.h"
#include "freespace/ExportRecords.h"
#include "platform/Parallel.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <vector>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace Cleanup {
namespace {

constexpr qint64 kTrustMarginNs = 2'000'000'000; // files written with the manifest, 2 s slack
constexpr qsizetype kSlice = 4096;               // rows whose files are looked at together

qint64 nanoseconds(const struct timespec& t) {
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Mail-client ids and folder ids are decimal digits; anything else is never sent anywhere.
bool isDecimalId(const QString& id) {
    return !id.isEmpty() &&
           std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A Message-ID without its angle brackets and surrounding blanks.
QString bareMessageId(const QString& id) {
    QString out = id.trimmed();
    if (out.startsWith(u'<') && out.endsWith(u'>')) out = out.mid(1, out.size() - 2).trimmed();
    return out;
}

std::optional<Reason> fileProblemIn(const ExportFiles& files, const ManifestRow& row, bool rehash,
                                    std::optional<qint64> untouchedNs) {
    const std::optional<Beneath::File> file = files.open(row.path);
    if (!file) return Reason::fileMissing;
    const struct stat& st = file->status;
    if (row.bytes < 0 || row.bytes != st.st_size) return Reason::sizeChanged;
    if (row.sha.isEmpty()) return Reason::hashChanged;
    if (!rehash) return std::nullopt;
    if (untouchedNs && nanoseconds(st.st_mtim) <= *untouchedNs + kTrustMarginNs)
        return std::nullopt;
    const auto [inspection, sha] = Exporter::inspectAndHashOpen(file->fd.get());
    if (sha.isEmpty()) return Reason::fileMissing;
    if (sha != row.sha) return Reason::hashChanged;
    if (!inspection.valid) return Reason::invalidCopy;
    // A copy that carries another message's id is not this message's copy.
    if (!row.messageID.isEmpty() &&
        !sameText(bareMessageId(inspection.messageID), bareMessageId(row.messageID)))
        return Reason::invalidCopy;
    return std::nullopt;
}

std::optional<qint64> untouchedLimit(const QString& root) {
    struct stat st {};
    if (::stat(QFile::encodeName(root + manifestFile).constData(), &st) != 0) return std::nullopt;
    return nanoseconds(st.st_mtim);
}

// Whether a removal could record itself here: the folder, and its ledger and write-ahead log
// where they exist, can be written (not a read-only mount, copy or file).
bool canRecord(const QString& root) {
    for (const QString& path : {root, root + ledgerFile, root + walFile}) {
        const QByteArray name = QFile::encodeName(path);
        if (::access(name.constData(), W_OK) != 0 && (path == root || errno != ENOENT))
            return false;
    }
    return true;
}

} // namespace

std::optional<Reason> fileProblem(const QString& root, const ManifestRow& row, bool rehash,
                                  const std::optional<QDateTime>& untouchedSince) {
    std::optional<qint64> untouchedNs;
    if (untouchedSince) untouchedNs = untouchedSince->toMSecsSinceEpoch() * 1'000'000;
    return fileProblemIn(ExportFiles(root), row, rehash, untouchedNs);
}

Plan plan(const QString& root, const Filters& filters, const QDateTime& now, bool rehash,
          const std::optional<QSet<QString>>& allowedAccounts, bool trustUntouched,
          const Progress& progress) {
    return plan(root, readRecords(root), filters, now, rehash, allowedAccounts, trustUntouched,
                progress);
}

ExportRecords readRecords(const QString& root) {
    std::optional<QHash<QString, LedgerRow>> last = tryReadLatest(root);
    return {readMeta(root), std::move(last).value_or(QHash<QString, LedgerRow>()), last.has_value(),
            canRecord(root)};
}

Plan plan(const QString& root, const ExportRecords& records, const Filters& filters,
          const QDateTime& now, bool rehash, const std::optional<QSet<QString>>& allowedAccounts,
          bool trustUntouched, const Progress& progress) {
    const std::optional<qint64> untouchedNs =
        trustUntouched ? untouchedLimit(root) : std::optional<qint64>();
    const std::optional<QList<ManifestRow>> manifest = readManifest(root);
    if (!manifest) return {};
    QHash<QString, const ManifestRow*> rows;
    rows.reserve(manifest->size());
    for (const ManifestRow& row : *manifest)
        if (const QString key = nfc(row.path); !rows.contains(key)) rows.insert(key, &row);
    const QHash<QString, Meta>& metas = records.metas;
    const QHash<QString, LedgerRow>& last = records.last;
    std::optional<QSet<QString>> allowed;
    if (allowedAccounts) {
        allowed.emplace();
        for (const QString& name : *allowedAccounts)
            allowed->insert(nfc(name));
    }
    const ExportFiles files(root);

    Plan out;
    const KeepTest keep(filters, now);
    QSet<QString> chosen; // mail-client ids already eligible here
    const qsizetype total = manifest->size();
    out.eligible.reserve(total); // most rows of a large export are eligible: never copied again
    // What the records and the file say of a row; the copies of one message are told apart
    // afterwards, in manifest order.
    struct Look {
        const ManifestRow* row = nullptr; // the first manifest row of its path
        const Meta* meta = nullptr;       // its metadata, when there is any
        QString id;                       // its mail-client id, normalised
        std::optional<Reason> inRecords, inFile;
    };
    const auto look = [&](qsizetype i) {
        const QString key = nfc((*manifest)[i].path);
        Look l;
        l.row = rows.value(key);
        if (const auto meta = metas.constFind(key); meta != metas.constEnd()) {
            l.meta = &*meta;
            l.id = nfc(meta->outlookID);
        }
        l.inRecords = [&]() -> std::optional<Reason> {
            if (!records.ledgerReadable || !records.writable) return Reason::unreadableDestination;
            if (!l.meta) return Reason::noMetadata;
            if (!isDecimalId(l.meta->outlookID) || !isDecimalId(l.meta->folderID))
                return Reason::noOutlookID;
            if (allowed && !allowed->contains(nfc(l.meta->account)))
                return Reason::unsupportedAccount;
            const auto row = last.constFind(l.id);
            if (row != last.constEnd() && countsAsRemoved(row->status))
                return Reason::alreadyDeleted;
            return std::nullopt;
        }();
        if (!l.inRecords) l.inFile = fileProblemIn(files, *l.row, rehash, untouchedNs);
        return l;
    };
    std::vector<Look> slice;
    for (qsizetype from = 0; from < total; from += kSlice) {
        // The time goes into opening (and when asked hashing) the files: a few at once.
        slice.assign(size_t(std::min(kSlice, total - from)), Look{});
        forEachIndex(qsizetype(slice.size()), [&](qsizetype k) {
            slice[size_t(k)] = look(from + k);
            return true;
        });
        for (qsizetype i = from; i < from + qsizetype(slice.size()); ++i) {
            if (progress && i % 25 == 0) progress(i, total);
            const Look& l = slice[size_t(i - from)];
            const std::optional<Reason> reason = [&]() -> std::optional<Reason> {
                if (l.inRecords) return l.inRecords;
                if (chosen.contains(l.id)) return Reason::sameMessage;
                if (l.inFile) return l.inFile;
                return keep.reason(*l.meta);
            }();
            if (reason) {
                out.excluded.append({(*manifest)[i].path, *reason});
                continue;
            }
            out.eligible.append({*l.meta, l.row->bytes, l.row->sha});
            chosen.insert(l.id);
        }
    }
    if (progress) progress(total, total);
    return out;
}

} // namespace Cleanup
