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

// Calls `visit` with each line of a stored file, streamed.
void forEachLine(const QString& path, const std::function<void(const QString&)>& visit) {
    const auto reader = Files::lines(path);
    for (std::string_view line; reader->next(line);)
        if (!line.empty()) visit(QString::fromUtf8(Files::bytesOf(line)));
}

struct Entry {
    QString dir; // relative to the staging root, ends with "/"
    QString id;
    QStringList f;
    std::optional<QString> fin;
};

// Joins engine metadata lines with the manifest rows. Only what can name a staged file is kept,
// so memory follows the export, not the size of the engine's files; folders are kept relative to
// the staging root and keys are made at their exact size, as there is one per message.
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

    QList<Meta> metas() {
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
        QList<Meta> out;
        out.reserve(byPath_.size());
        QSet<const Exporter::Row*> used;
        forEachEntry(file, [&](const Entry& e) {
            const QString path = pathOf(e);
            const Exporter::Row* row = path.isEmpty() ? nullptr : byPath_.value(path);
            if (!row || used.contains(row)) return;
            used.insert(row);
            out.append(meta(e, *row));
        });
        return out;
    }

private:
    // Folder path + id -> final name; the names file wins over the done file, later lines win.
    void readRenames() {
        for (const QString& file : {Reconcile::doneNamesFile, Reconcile::namesFile})
            forEachLine(stagingRoot_ + file, [&](const QString& line) {
                const QStringList f = line.split(QLatin1Char('\t'));
                if (f.size() != 3) return;
                const std::optional<QString> dir = relative(nfc(f[0]));
                if (!dir) return;
                const Entry e{*dir, nfc(f[1]), {}, nfc(f[2])};
                if (byPath_.contains(e.dir % *e.fin) || byPath_.contains(collisionName(e)))
                    finals_.insert(e.dir % e.id, *e.fin);
            });
    }

    void forEachEntry(const QString& file, const std::function<void(const Entry&)>& visit) {
        forEachLine(file, [&](const QString& line) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 10 || f[1].isEmpty()) return;
            const std::optional<QString> dir = relative(nfc(f[0]));
            if (!dir) return;
            Entry e{*dir, nfc(f[1]), f, std::nullopt};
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

    static Meta meta(const Entry& e, const Exporter::Row& row) {
        Meta m;
        m.path = row.path;
        m.outlookID = e.f[1];
        m.messageID = row.messageID;
        m.account = e.f[2];
        m.folderID = e.f[3];
        m.folder = e.f[4];
        m.isRead = e.f[5] != QLatin1String("0");
        m.flag = Tables::readDigits(e.f[6]).value_or(0);
        if (!e.f[7].isEmpty()) m.categories = e.f[7].split(QChar(0x1F));
        m.received = e.f[8];
        m.subject = e.f[9];
        return m;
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

QList<Meta> buildMeta(const QString& stagingRoot, const QList<Exporter::Row>& rows) {
    if (Files::lines(stagingRoot + engineMetaFile)->status() != RegularFile::Contents::Status::ok)
        return {};
    return Join(stagingRoot, rows).metas();
}

bool writeMeta(const QString& root, QList<Meta> metas) {
    // Sorted through their keys and written line by line: the records are never copied, nor
    // is the whole text held.
    std::vector<std::pair<QString, qsizetype>> order;
    order.reserve(size_t(metas.size()));
    for (qsizetype i = 0; i < metas.size(); ++i)
        order.emplace_back(nfc(metas[i].path), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return codePointLess(a.first, b.first); });
    AtomicWrite file(root + metaFile);
    bool ok = file.write(csvLine(metaHeader()) + QLatin1Char('\n'));
    for (auto it = order.begin(); ok && it != order.end(); ++it)
        ok = file.write(csvLine(metaFields(std::as_const(metas)[it->second])) + QLatin1Char('\n'));
    return ok && file.commit();
}

} // namespace Cleanup
