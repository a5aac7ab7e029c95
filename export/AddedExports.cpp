/*
 * Keeps the hand-added export folders as a table that is only appended to, and turns its rows back
 * into folders. add() and keep() ask roots() first, so that a folder already listed gets no second
 * row. roots() passes each path through ExportLocations, so moved and forgotten folders are
 * settled on reading, not by rewriting rows. date() and info() describe one folder from its name
 * and manifest.
 */
#include "export/AddedExports.h"

#include "export/ExportCheck.h"
#include "export/ExportLocationsRecord.h"
#include "foundation/ExportLocations.h"
#include "foundation/Files.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Tables.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace AddedExports {
namespace {

QString lastComponent(const QString& path) {
    return QFileInfo(ExportLocations::trim(QDir::cleanPath(path))).fileName();
}

// The line that registers the folder `root` (normalised and clean), added now.
QByteArray rowOf(const QString& root) {
    return (root + u'\t' + History::stamp() + u'\n').toUtf8();
}

// A row is a path and a stamp: a line far longer than a path is damage. Memory follows these
// bounds, never the file.
constexpr size_t kMaxLine = 16 * 1024;
constexpr qsizetype kMaxRoots = 10000;

} // namespace

QStringList roots() {
    QStringList out;
    const auto reader = Files::lines(Paths::addedExports(), kMaxLine);
    if (reader->status() != RegularFile::Contents::Status::ok) return out;
    const ExportLocations::Table table = ExportLocations::load();
    QSet<QByteArray> seen; // first fields, each followed once however often it repeats
    QSet<QString> kept;
    std::string_view line;
    while (reader->next(line)) {
        const QByteArray first = Files::bytesOf(line.substr(0, line.find('\t')));
        if (first.isEmpty() || seen.contains(first)) continue;
        // Only distinct first fields count: the reading stops at the 10,001st, while repeats never
        // reach this test.
        if (seen.size() >= kMaxRoots) {
            Log::d(QStringLiteral("added-exports.tsv: citit până la %1 foldere").arg(kMaxRoots));
            break;
        }
        // A deep copy, so that the key does not depend on the memory behind `line` once the reader
        // moves on.
        seen.insert(QByteArray(first.constData(), first.size()));
        const QString root = ExportLocations::current(QString::fromUtf8(first), table);
        // Two different rows may lead to the same present folder, which `seen` cannot tell; `kept`
        // can.
        if (root.isEmpty() || ExportLocations::isForgotten(root, table) || kept.contains(root))
            continue;
        kept.insert(root);
        out.append(root);
    }
    return out;
}

Result add(const QString& root, const QStringList& knownRoots) {
    const QString r = ExportLocations::normalize(root);
    if (!QFileInfo::exists(r + QStringLiteral("MANIFEST.csv")) || !Tables::isClean(r))
        return {Result::Kind::notExport, {}};
    for (const QString& known : knownRoots)
        if (ExportLocations::normalize(known) == r) return {Result::Kind::already, {}};
    if (roots().contains(r)) return {Result::Kind::already, {}};
    Paths::ensure();
    if (!Files::append(Paths::addedExports(), rowOf(r))) return {Result::Kind::notRecorded, {}};
    // roots() leaves a forgotten folder out, so it gets here as new; without the "unforget" its
    // fresh row would stay hidden. The row goes first: if it cannot be written, the folder stays
    // forgotten.
    if (ExportLocations::isForgotten(r)) ExportLocations::record(QStringLiteral("unforget"), r);
    return {Result::Kind::added, r};
}

// Unlike add(), this asks for no manifest and lifts no forgetting. New folders join `taken`, so
// one repeated in `roots` gets one row, and the rows go out in a single append.
bool keep(const QStringList& roots) {
    QStringList taken = AddedExports::roots();
    QByteArray rows;
    for (const QString& root : roots) {
        const QString r = ExportLocations::normalize(root);
        if (taken.contains(r) || !Tables::isClean(r)) continue;
        taken.append(r);
        rows += rowOf(r);
    }
    if (rows.isEmpty()) return true;
    Paths::ensure();
    return Files::append(Paths::addedExports(), rows);
}

QString date(const QString& root) {
    static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d{2}-\\d{2}_\\d{4}"));
    const QRegularExpressionMatch m = stamp.match(lastComponent(root));
    if (m.hasMatch()) {
        const QString s = m.captured();
        // "2024-05-02_1015" gives "2024-05-02", then "10" from position 11 and "15" from the end:
        // "2024-05-02 10:15".
        return s.left(10) + u' ' + s.mid(11, 2) + u':' + s.right(2);
    }
    const QFileInfo manifest(ExportLocations::normalize(root) + QStringLiteral("MANIFEST.csv"));
    if (manifest.exists()) return History::stampOf(manifest.lastModified());
    return History::stamp();
}

ExportInfo info(const QString& root) {
    const QString r = ExportLocations::normalize(root);
    ExportInfo e;
    e.at = date(root);
    e.count = ExportCheck::manifestCount(r).value_or(0);
    // For "/media/disk/Mail/" this is "disk".
    e.dest = lastComponent(QFileInfo(ExportLocations::trim(QDir::cleanPath(r))).path());
    e.root = r;
    e.ok = true;
    return e;
}

} // namespace AddedExports
