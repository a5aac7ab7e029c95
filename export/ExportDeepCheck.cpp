/*
 * Verifies an export by content: a packed one through unzip, a folder by hashing the files its
 * manifest lists and comparing digests. Files present only online are counted as skipped rather
 * than read. A second group of functions decides whether an export once recorded with problems is
 * clean, from an engine error count, stored or found in the log, and an inspection of its message
 * files.
 */
#include "export/ExportCheck.h"
#include "export/Exporter.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "platform/VolumeFacts.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>

namespace ExportCheck {
namespace {

bool exists(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// A manifest path the check may join to the root: relative, not empty, no ".." component.
bool safeRelative(const QString& path) {
    // The test is by component, so "a..b/c" passes and "a/../b" does not.
    return !path.isEmpty() && !path.startsWith(u'/') &&
           !path.split(u'/').contains(QStringLiteral(".."));
}

// The cloud placeholder of a file that is not downloaded: ".NAME.icloud" beside it.
QString placeholderOf(const QString& full) {
    // For example, "/x/b.eml" becomes "/x/.b.eml.icloud".
    const qsizetype slash = full.lastIndexOf(u'/');
    return full.left(slash) + QStringLiteral("/.") + full.mid(slash + 1) +
           QStringLiteral(".icloud");
}

} // namespace

bool isDataless(const QString& path) {
    return platform::volumeFacts().isDataless(path);
}

Deep deep(const QString& root, int expected, const std::function<void(double)>& progress,
          const std::function<bool()>& cancelled) {
    if (!platform::volumes().exists(root))
        return {ExportState::of(volumeMissing(root) ? ExportState::Kind::unavailable
                                                    : ExportState::Kind::missing),
                0, false};
    if (!QFileInfo(root).isDir()) {
        const int status = Exporter::run(QStringLiteral("/usr/bin/unzip"), {"-tq", root});
        return {status == 0 ? ExportState::of(ExportState::Kind::ok)
                            : ExportState::partial(0, expected, false),
                0, false};
    }
    const QString folder = root.endsWith(u'/') ? root : root + u'/';
    const std::optional<int> rows = manifestCount(folder);
    if (!rows) return {ExportState::partial(countEml(folder), expected, true), 0, false};
    const int n = *rows;
    // A manifest that lists nothing verifies only an export that holds nothing.
    if (n == 0) {
        // Found 3 with 0 expected gives partial(3, 3, true); found 0 with 5 expected gives
        // partial(0, 5, true). With both zero the code runs on with no rows to visit and ends as
        // ok.
        const int found = countEml(folder);
        if (found > 0 || expected > 0)
            return {ExportState::partial(found, std::max(found, expected), true), 0, false};
    }
    int k = 0, skipped = 0, missing = 0, bad = 0;
    bool stopped = false;
    manifest(folder, [&](const QString& path, const QString& sha) {
        // manifest() reads the file anew, so `k >= n` holds the work to the rows counted above if
        // it has grown since. Once `stopped` is set, the remaining rows pass without asking
        // `cancelled` again.
        if (stopped || k >= n || (stopped = cancelled())) return;
        const QString full = folder + path;
        if (!safeRelative(path)) {
            ++missing;
        } else if (exists(full)) {
            if (isDataless(full)) {
                ++skipped;
            } else {
                const auto hash = Exporter::sha256(full);
                if (!hash || *hash != sha) ++bad;
            }
        } else if (exists(placeholderOf(full))) {
            ++skipped;
        } else {
            ++missing;
        }
        // For 50 rows this reports 0, 0.4 and 0.8; the 1.0 comes after the loop.
        if (k % 20 == 0) progress(double(k) / n);
        ++k;
    });
    if (stopped) return {ExportState::of(ExportState::Kind::unknown), skipped, true};
    progress(1.0);
    // Skipped files are no fault: of 100 rows, 2 missing, 1 bad and 5 skipped give partial(97,
    // 100, false), and skips alone give ok.
    const ExportState state = missing + bad > 0 ? ExportState::partial(n - missing - bad, n, false)
                                                : ExportState::of(ExportState::Kind::ok);
    return {state, skipped, false};
}

bool recheckClean(const QString& root, std::optional<int> storedEngineErrors) {
    const std::optional<int> errors =
        storedEngineErrors ? storedEngineErrors : legacyEngineErrors(root);
    // Having no count at all becomes -1 and is refused just like a count above 0.
    if (errors.value_or(-1) != 0) return false;
    const QString folder = root.endsWith(u'/') ? root : root + u'/';
    const QStringList files = Exporter::listEml(folder);
    // listEml() also gives an empty list for a folder it cannot read, so an empty one proves
    // nothing about the messages.
    if (files.isEmpty()) return false;
    for (const QString& file : files)
        if (!Exporter::inspectDetail(folder + file).valid) return false;
    return true;
}

std::optional<int> legacyEngineErrors(const QString& root) {
    // cleanPath() drops the trailing slash of a folder root; with it fileName() would be empty.
    const QString name = QFileInfo(QDir::cleanPath(root)).fileName();
    if (name.isEmpty()) return std::nullopt;
    thread_local const QRegularExpression errors(QStringLiteral(R"((\d+) erori)"));
    // The engine's log grows with every run: read line by line, keeping the last match only.
    const auto reader = Files::lines(Paths::log());
    const QByteArray nameBytes = name.toUtf8();
    std::optional<int> last;
    for (std::string_view bytes; reader->next(bytes);) {
        const QByteArray raw = Files::bytesOf(bytes);
        // Most lines are of other runs: only those naming the export are decoded.
        if (!raw.contains("export:") || !raw.contains(nameBytes)) continue;
        const std::optional<QString> text = Tables::strictUtf8(raw);
        if (!text) continue;
        for (const QString& line : Tables::splitLines(*text)) {
            if (!line.contains(QLatin1String("export:")) || !line.contains(name)) continue;
            const QRegularExpressionMatch m = errors.match(line);
            if (!m.hasMatch()) continue;
            bool ok = false;
            const int value = m.captured(0).section(u' ', 0, 0).toInt(&ok);
            // A number too large for int clears an earlier match, so the result can be none, which
            // recheckClean() refuses.
            last = ok ? std::optional<int>(value) : std::nullopt;
        }
    }
    return last;
}

} // namespace ExportCheck
