/*
 * Replays export-moves.tsv from top to bottom into a table of moves and forgotten folders, then
 * answers lookups from that table. Paths are normalised both when load() stores them and when
 * current() looks them up, so the two meet on the same key form. The overloads without a table
 * read the file again on each call.
 */
#include "foundation/ExportLocations.h"
#include "foundation/TableReading.h"

#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"

#include <QDir>

namespace ExportLocations {
namespace {

constexpr int kMaxHops = 20;

// A row is two paths and a stamp: a line far longer is damage. Reading stops at the bound on the
// folders held, so memory follows these bounds, never the file.
constexpr size_t kMaxLine = 32 * 1024;
constexpr qsizetype kMaxFolders = 20000;

// "~" and "~/..." expanded, "." and ".." and repeated "/" resolved.
QString standardize(const QString& path) {
    QString expanded = path;
    if (path == u"~" || path.startsWith(u"~/")) expanded = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(expanded);
}

} // namespace

QString trim(const QString& path) {
    QString out = path;
    while (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    return out;
}

QString normalize(const QString& path) {
    const QString trimmed = trim(standardize(path));
    // "/" already ends in its slash; adding one would give "//".
    return trimmed == u"/" ? trimmed : trimmed + u'/';
}

Table load() {
    Table table;
    const auto reader = Files::lines(Paths::exportMoves(), kMaxLine);
    std::string_view bytes;
    while (reader->next(bytes)) {
        if (table.moves.size() + table.forgotten.size() >= kMaxFolders) {
            Log::d(QStringLiteral("export-moves.tsv: citit până la %1 foldere").arg(kMaxFolders));
            break;
        }
        const std::optional<QStringList> row =
            Tables::splitRow(QString::fromUtf8(Files::bytesOf(bytes)));
        if (!row) continue;
        const QStringList& f = *row;
        if (f.size() < 2) continue;
        const QString& kind = f[0];
        if (kind == u"move") {
            if (f.size() < 3) continue;
            const QString to = normalize(f[2]);
            // The new location is where the folder is now, so an older move away from it no longer
            // counts. After A to B and then B to A, only B -> A is left, and both roots lead to A.
            table.moves.remove(to);
            table.moves.insert(normalize(f[1]), to);
        } else if (kind == u"forget") {
            table.forgotten.insert(normalize(f[1]));
        } else if (kind == u"unforget") {
            table.forgotten.remove(normalize(f[1]));
        }
    }
    return table;
}

QString current(const QString& root, const Table& table) {
    if (root.isEmpty()) return root;
    QString at = normalize(root);
    // A row that moves a folder onto itself makes an entry leading back to itself; the bound ends
    // that walk.
    for (int hop = 0; hop < kMaxHops; ++hop) {
        const auto next = table.moves.constFind(at);
        if (next == table.moves.cend()) break;
        at = *next;
    }
    return at;
}

QString current(const QString& root) {
    return current(root, load());
}

bool isForgotten(const QString& root, const Table& table) {
    // The root is followed to its present location first, so a forget recorded there covers its
    // older roots too.
    return !root.isEmpty() && table.forgotten.contains(current(root, table));
}

bool isForgotten(const QString& root) {
    return isForgotten(root, load());
}

} // namespace ExportLocations
