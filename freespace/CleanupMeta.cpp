#include "freespace/CleanupMeta.h"

#include "export/Reconcile.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupText.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace Cleanup {
namespace {

// Calls `visit` with each line of a stored file, streamed.
void forEachLine(const QString& path, const std::function<void(const QString&)>& visit) {
    const auto reader = Files::lines(path);
    for (std::string_view line; reader->next(line);)
        if (!line.empty()) visit(QString::fromUtf8(Files::bytesOf(line)));
}

struct Entry {
    QString dir;
    QString id;
    QStringList f;
    std::optional<QString> fin;
};

// Joins engine metadata lines with the manifest rows. Only what can name a staged file is kept,
// so memory follows the export, not the size of the engine's files.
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
                !byPath_.contains(relative(e.dir + *e.fin)))
                return;
            // A message saved again after an interruption is listed twice: it claims once.
            const QString name = e.dir + *e.fin;
            const auto first = claimedBy_.constFind(name);
            if (first == claimedBy_.constEnd())
                claimedBy_.insert(name, e.id);
            else if (*first != e.id)
                shared_.insert(name);
        });
        QList<Meta> out;
        QSet<QString> used;
        forEachEntry(file, [&](const Entry& e) {
            const QString path = pathOf(e);
            if (path.isEmpty() || used.contains(path)) return;
            used.insert(path);
            out.append(meta(e, *byPath_.value(path)));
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
                const Entry e{nfc(f[0]), nfc(f[1]), {}, nfc(f[2])};
                if (byPath_.contains(relative(e.dir + *e.fin)) ||
                    byPath_.contains(collisionName(e)))
                    finals_.insert(e.dir + e.id, *e.fin);
            });
    }

    void forEachEntry(const QString& file, const std::function<void(const Entry&)>& visit) {
        forEachLine(file, [&](const QString& line) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() < 10 || f[1].isEmpty()) return;
            const QString dir = nfc(f[0]);
            if (!dir.startsWith(root_)) return;
            Entry e{dir, nfc(f[1]), f, std::nullopt};
            const auto found = finals_.constFind(dir + e.id);
            if (found != finals_.constEnd()) e.fin = *found;
            visit(e);
        });
    }

    QString relative(const QString& absolute) const { return absolute.mid(root_.size()); }
    QString collisionName(const Entry& e) const {
        const QString stem = e.fin->size() > 4 ? e.fin->left(e.fin->size() - 4) : QString();
        return relative(e.dir + stem + QLatin1Char('_') + e.id + QStringLiteral(".eml"));
    }
    QString numericName(const Entry& e) const {
        return relative(e.dir + e.id + QStringLiteral(".eml"));
    }

    QString pathOf(const Entry& e) const {
        if (e.fin && byPath_.contains(collisionName(e))) return collisionName(e);
        if (byPath_.contains(numericName(e))) return numericName(e);
        if (e.fin && claimedBy_.contains(e.dir + *e.fin) && !shared_.contains(e.dir + *e.fin))
            return relative(e.dir + *e.fin);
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
    std::stable_sort(metas.begin(), metas.end(),
                     [](const Meta& a, const Meta& b) { return codePointLess(a.path, b.path); });
    QString text = csvLine(metaHeader()) + QLatin1Char('\n');
    for (const Meta& m : metas)
        text += csvLine(metaFields(m)) + QLatin1Char('\n');
    return Reconcile::writeAtomic(root + metaFile, text);
}

} // namespace Cleanup
