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

#include <algorithm>
#include <utility>
#include <vector>

namespace Cleanup {
namespace {

std::optional<QString> readText(const QString& path) {
    const std::optional<QByteArray> bytes = Files::read(path);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(*bytes);
}

struct Entry {
    QString dir;
    QString id;
    QStringList f;
    std::optional<QString> fin;
};

// Folder path + id -> final name; the names file wins over the done file, later lines win.
QHash<QString, QString> renames(const QString& root) {
    QHash<QString, QString> map;
    for (const QString& file : {Reconcile::doneNamesFile, Reconcile::namesFile}) {
        const std::optional<QString> text = readText(root + file);
        if (!text) continue;
        for (const QString& line : text->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.size() == 3) map.insert(nfc(f[0] + f[1]), nfc(f[2]));
        }
    }
    return map;
}

} // namespace

QList<Meta> buildMeta(const QString& stagingRoot, const QList<Exporter::Row>& rows) {
    const std::optional<QString> metaText = readText(stagingRoot + engineMetaFile);
    if (!metaText) return {};
    const QString root = nfc(stagingRoot);

    QHash<QString, const Exporter::Row*> byPath;
    for (const Exporter::Row& row : rows) {
        const QString key = nfc(row.path);
        if (!byPath.contains(key)) byPath.insert(key, &row);
    }
    const QHash<QString, QString> finals = renames(stagingRoot);

    QList<Entry> entries;
    for (const QString& line : metaText->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 10 || f[1].isEmpty()) continue;
        const QString dir = nfc(f[0]);
        if (!dir.startsWith(root)) continue;
        Entry e{dir, nfc(f[1]), f, std::nullopt};
        const auto found = finals.constFind(dir + e.id);
        if (found != finals.constEnd()) e.fin = *found;
        entries.append(std::move(e));
    }

    auto relative = [&](const QString& absolute) { return absolute.mid(root.size()); };
    auto collisionName = [&](const Entry& e) {
        const QString stem = e.fin->size() > 4 ? e.fin->left(e.fin->size() - 4) : QString();
        return relative(e.dir + stem + QLatin1Char('_') + e.id + QStringLiteral(".eml"));
    };
    auto numericName = [&](const Entry& e) {
        return relative(e.dir + e.id + QStringLiteral(".eml"));
    };

    QHash<QString, int> claims; // dir + final name -> unmatched messages claiming it
    for (const Entry& e : entries)
        if (e.fin && !byPath.contains(collisionName(e)) && !byPath.contains(numericName(e)))
            ++claims[e.dir + *e.fin];

    QList<Meta> metas;
    QSet<QString> used;
    for (const Entry& e : entries) {
        QString path;
        if (e.fin && byPath.contains(collisionName(e)))
            path = collisionName(e);
        else if (byPath.contains(numericName(e)))
            path = numericName(e);
        else if (e.fin && byPath.contains(relative(e.dir + *e.fin)) &&
                 claims.value(e.dir + *e.fin) == 1)
            path = relative(e.dir + *e.fin);
        if (path.isEmpty() || used.contains(path)) continue;
        used.insert(path);
        const Exporter::Row& row = *byPath.value(path);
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
        metas.append(std::move(m));
    }
    return metas;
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
