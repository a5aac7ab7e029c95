#include "freespace/CleanupMeta.h"

#include "export/AtomicWrite.h"
#include "export/Reconcile.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupText.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Cleanup {
namespace {

// Calls `visit` with each line of a stored file, streamed, and where it starts.
void forEachLine(const QString& path,
                 const std::function<void(const QString&, qint64 offset)>& visit) {
    const auto reader = Files::lines(path);
    for (std::string_view line; reader->next(line);)
        if (!line.empty()) visit(QString::fromUtf8(Files::bytesOf(line)), reader->lineOffset());
}

QStringList fieldsOf(const QString& line) {
    return line.split(QLatin1Char('\t'));
}

bool usable(const QStringList& f) {
    return f.size() >= 10 && !f[1].isEmpty();
}

Meta meta(const QStringList& f, const Exporter::Row& row) {
    Meta m;
    m.path = row.path;
    m.outlookID = f[1];
    m.messageID = row.messageID;
    m.account = f[2];
    m.folderID = f[3];
    m.folder = f[4];
    m.isRead = f[5] != QLatin1String("0");
    m.flag = Tables::readDigits(f[6]).value_or(0);
    if (!f[7].isEmpty()) m.categories = f[7].split(QChar(0x1F));
    m.received = f[8];
    m.subject = f[9];
    return m;
}

struct Entry {
    QString dir; // relative to the staging root, ends with "/"
    QString id;
    std::optional<QString> fin;
    qint64 offset = 0; // where its line starts
};

// A record found: the row it describes and where its metadata line starts.
struct Found {
    const Exporter::Row* row;
    qint64 offset;
};

// Joins engine metadata lines with the manifest rows. Only what can name a staged file is kept,
// so memory follows the export, not the size of the engine's files; folders are kept relative to
// the staging root and keys are made at their exact size, as there is one per message. A record
// is kept as where its line starts: its fields are read again when it is written.
class Join {
public:
    Join(const QString& stagingRoot, const QList<Exporter::Row>& rows)
        : stagingRoot_(stagingRoot), root_(nfc(stagingRoot)) {
        for (const Exporter::Row& row : rows) {
            const QString key = nfc(row.path);
            if (!byPath_.contains(key)) byPath_.insert(key, &row);
        }
        readRenames();
    }

    std::vector<Found> found() {
        const QString file = stagingRoot_ + engineMetaFile;
        forEachEntry(file, [&](const Entry& e) {
            if (!e.fin || byPath_.contains(collisionName(e)) || byPath_.contains(numericName(e)) ||
                !byPath_.contains(e.dir % *e.fin))
                return;
            // A message saved again after an interruption is listed twice: it claims once.
            const QString name = e.dir % *e.fin;
            const auto first = claimedBy_.constFind(name);
            if (first == claimedBy_.constEnd())
                claimedBy_.insert(name, e.id);
            else if (*first != e.id)
                shared_.insert(name);
        });
        std::vector<Found> out;
        QSet<const Exporter::Row*> used;
        forEachEntry(file, [&](const Entry& e) {
            const QString path = pathOf(e);
            const Exporter::Row* row = path.isEmpty() ? nullptr : byPath_.value(path);
            if (!row || used.contains(row)) return;
            used.insert(row);
            out.push_back({row, e.offset});
        });
        return out;
    }

private:
    // Folder path + id -> final name; the names file wins over the done file, later lines win.
    void readRenames() {
        for (const QString& file : {Reconcile::doneNamesFile, Reconcile::namesFile})
            forEachLine(stagingRoot_ + file, [&](const QString& line, qint64) {
                const QStringList f = fieldsOf(line);
                if (f.size() != 3) return;
                const std::optional<QString> dir = relative(nfc(f[0]));
                if (!dir) return;
                const Entry e{*dir, nfc(f[1]), nfc(f[2])};
                if (byPath_.contains(e.dir % *e.fin) || byPath_.contains(collisionName(e)))
                    finals_.insert(e.dir % e.id, *e.fin);
            });
    }

    void forEachEntry(const QString& file, const std::function<void(const Entry&)>& visit) {
        forEachLine(file, [&](const QString& line, qint64 offset) {
            const QStringList f = fieldsOf(line);
            if (!usable(f)) return;
            const std::optional<QString> dir = relative(nfc(f[0]));
            if (!dir) return;
            Entry e{*dir, nfc(f[1]), std::nullopt, offset};
            const auto found = finals_.constFind(e.dir % e.id);
            if (found != finals_.constEnd()) e.fin = *found;
            visit(e);
        });
    }

    // A folder of this staging root relative to it; none for any other folder.
    std::optional<QString> relative(const QString& folder) const {
        if (!folder.startsWith(root_)) return std::nullopt;
        return folder.mid(root_.size());
    }
    QString collisionName(const Entry& e) const {
        const QStringView stem = e.fin->size() > 4 ? QStringView(*e.fin).chopped(4) : QStringView();
        return e.dir % stem % QLatin1Char('_') % e.id % QLatin1String(".eml");
    }
    QString numericName(const Entry& e) const { return e.dir % e.id % QLatin1String(".eml"); }

    QString pathOf(const Entry& e) const {
        if (e.fin && byPath_.contains(collisionName(e))) return collisionName(e);
        if (byPath_.contains(numericName(e))) return numericName(e);
        if (!e.fin) return {};
        const QString name = e.dir % *e.fin;
        if (claimedBy_.contains(name) && !shared_.contains(name)) return name;
        return {};
    }

    const QString stagingRoot_;
    const QString root_;
    QHash<QString, const Exporter::Row*> byPath_;
    QHash<QString, QString> finals_;
    // dir + final name -> the first message claiming it unmatched; names claimed by several
    QHash<QString, QString> claimedBy_;
    QSet<QString> shared_;
};

} // namespace

bool writeMeta(const QString& stagingRoot, const QList<Exporter::Row>& rows) {
    const QString lines = stagingRoot + engineMetaFile;
    if (Files::lines(lines)->status() != RegularFile::Contents::Status::ok) return false;
    std::vector<Found> found = Join(stagingRoot, rows).found();
    if (found.empty()) return false;
    // Sorted by path and written line by line, each record read again from its line: memory
    // holds no record, nor the whole text.
    std::vector<std::pair<QString, const Found*>> order;
    order.reserve(found.size());
    for (const Found& f : found)
        order.emplace_back(nfc(f.row->path), &f);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return codePointLess(a.first, b.first); });
    const auto reader = Files::lines(lines);
    AtomicWrite file(stagingRoot + metaFile);
    bool ok = file.write(csvLine(metaHeader()) + QLatin1Char('\n'));
    for (auto it = order.begin(); ok && it != order.end(); ++it) {
        std::string_view line;
        const QStringList f = reader->lineAt(it->second->offset, line)
                                  ? fieldsOf(QString::fromUtf8(Files::bytesOf(line)))
                                  : QStringList();
        // Changed since it was joined: the export is not what it was checked as.
        ok = usable(f) &&
             file.write(csvLine(metaFields(meta(f, *it->second->row))) + QLatin1Char('\n'));
    }
    return ok && file.commit();
}

} // namespace Cleanup
