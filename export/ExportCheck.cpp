/*
 * Judges whether an export is still in place and complete by comparing the message files found
 * with the rows of its manifest. The timed check runs the blocking one on another thread and uses
 * a short existence probe to tell a slow location from one that does not answer. Both manifest
 * readers share one scanner, which takes the path and the digest from each row. When a root is not
 * found, the volume test decides between missing and unavailable.
 */
#include "export/ExportCheck.h"

#include "export/Destinations.h"
#include "export/OwnThread.h"
#include "export/TreeWalk.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "mail/IndexCandidates.h"
#include "platform/HomeFolder.h"
#include "platform/Volumes.h"

#include <QFileInfo>

namespace ExportCheck {
namespace {

QString inside(const QString& root, const QString& name) {
    return root.endsWith(u'/') ? root + name : root + u'/' + name;
}

// The placeholder counts too: a manifest that is online only is present, though scanManifest()
// cannot read it and lightSync() then falls back on `expected`.
bool hasManifest(const QString& root) {
    return QFileInfo::exists(inside(root, QStringLiteral("MANIFEST.csv"))) ||
           QFileInfo::exists(inside(root, QStringLiteral(".MANIFEST.csv.icloud")));
}

ExportState gone(const QString& root) {
    return ExportState::of(volumeMissing(root) ? ExportState::Kind::unavailable
                                               : ExportState::Kind::missing);
}

// The manifest's path field: quoted, a doubled quote standing for one, then a comma. Returns
// the position after that comma, or -1 when the line does not have that form.
qsizetype readQuotedPath(const QString& line, QString* path) {
    // Index 0 is the opening quote, which the caller has checked. For `"a,b",5,ff` the path is a,b
    // and the result 6, where the 5 stands; an unclosed quote runs to the end and gives -1.
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] != u'"') {
            path->append(line[i]);
        } else if (i + 1 < line.size() && line[i + 1] == u'"') {
            path->append(u'"');
            ++i;
        } else {
            return i + 1 < line.size() && line[i + 1] == u',' ? i + 2 : -1;
        }
    }
    return -1;
}

} // namespace

ExportState light(const QString& root, int expected, const Limits& limits) {
    OwnThread<ExportState> count([root, expected] { return lightSync(root, expected); });
    if (auto state = count.waitFor(limits.count)) return *state;
    if (!responds(root, limits.probe)) return ExportState::of(ExportState::Kind::unavailable);
    // This waits for the same count again, not a new one, so with the default limits a caller can
    // be held for 6 + 3 + 180 = 189 seconds.
    return count.waitFor(limits.more).value_or(ExportState::of(ExportState::Kind::unknown));
}

ExportState lightSync(const QString& root, int expected) {
    if (!platform::volumes().exists(root)) return gone(root);
    const QFileInfo info(root);
    if (info.isDir()) {
        const int found = countEml(root);
        if (!hasManifest(root)) return ExportState::partial(found, expected, true);
        // With 120 rows and 118 files the result is partial(118, 120, false). Files beyond the
        // rows do not matter: 121 found is still ok.
        const int total = manifestCount(root).value_or(expected);
        return found < total ? ExportState::partial(found, total, false)
                             : ExportState::of(ExportState::Kind::ok);
    }
    if (info.size() >= 1) return ExportState::of(ExportState::Kind::ok);
    return ExportState::partial(0, expected, false);
}

bool responds(const QString& root, std::chrono::milliseconds limit) {
    OwnThread<bool> probe([root] {
        return platform::volumes().exists(inside(root, QStringLiteral("MANIFEST.csv"))) ||
               platform::volumes().exists(root);
    });
    return probe.waitFor(limit).value_or(false);
}

ExportState presence(const QString& root) {
    if (!platform::volumes().exists(root)) return gone(root);
    // A packed export passes on existence here, while lightSync() also wants at least one byte.
    if (!QFileInfo(root).isDir()) return ExportState::of(ExportState::Kind::ok);
    return hasManifest(root) ? ExportState::of(ExportState::Kind::ok)
                             : ExportState::partial(0, 0, true);
}

namespace {

// Streams the file rows; false at the first line that is not UTF-8 (rows before it were
// visited) or when the file cannot be read.
bool scanManifest(const QString& root,
                  const std::function<void(const QString&, const QString&)>& visit) {
    const auto reader = Files::lines(inside(root, QStringLiteral("MANIFEST.csv")));
    // Never larger than a manifest an export writes.
    if (reader->status() != RegularFile::Contents::Status::ok ||
        reader->size() > MailIndex::kMaxManifestBytes)
        return false;
    std::string_view bytes;
    // The flag clears after the first line even when that line is skipped, since `continue` still
    // runs the loop's last clause.
    for (bool header = true; reader->next(bytes); header = false) {
        const std::optional<QString> line = Tables::strictUtf8(Files::bytesOf(bytes));
        if (!line) return false;
        if (header || !line->startsWith(u'"')) continue;
        QString path;
        const qsizetype rest = readQuotedPath(*line, &path);
        if (rest < 0) continue;
        // After the path come size, digest and message id, so fields[1] is the digest; commas in
        // the id only add later fields.
        const QStringList fields = line->mid(rest).split(u',');
        if (fields.size() < 2) continue;
        visit(path, fields[1]);
    }
    return reader->status() == RegularFile::Contents::Status::ok;
}

} // namespace

std::optional<int> manifestCount(const QString& root) {
    int rows = 0;
    if (!scanManifest(root, [&](const QString&, const QString&) { ++rows; })) return std::nullopt;
    return rows;
}

bool manifest(const QString& root,
              const std::function<void(const QString& path, const QString& sha)>& visit) {
    // The first pass only counts, so a bad line near the end is found before `visit` sees any row.
    // The price is reading the file twice.
    return manifestCount(root) && scanManifest(root, visit);
}

int countEml(const QString& root) {
    int n = 0;
    TreeWalk::walk(root, [&](const QString& rel, TreeWalk::Kind kind) {
        if (kind == TreeWalk::Kind::folder) return;
        if (rel.endsWith(QLatin1String(".eml")) || rel.endsWith(QLatin1String(".eml.icloud"))) ++n;
    });
    return n;
}

bool volumeMissing(const QString& path) {
    if (const auto volume = platform::volumeRootOf(path))
        return !platform::volumes().mounted(*volume);
    const QString iCloud = Destinations::iCloudRoot();
    if (path.startsWith(iCloud)) return !platform::volumes().exists(iCloud);
    const QString cloud = platform::realHome() + QStringLiteral("/Library/CloudStorage/");
    if (path.startsWith(cloud)) {
        // For "P/a/b" after the prefix the provider is "P", and its folder stands for the whole
        // volume.
        const QString provider = path.mid(cloud.size()).split(u'/', Qt::SkipEmptyParts).value(0);
        if (!provider.isEmpty()) return !platform::volumes().exists(cloud + provider);
    }
    return false;
}

} // namespace ExportCheck
