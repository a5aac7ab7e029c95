#include "standin/Labeling.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/Faults.h"
#include "standin/LocalYear.h"

#include <QFile>

namespace Labeling {
namespace {

// Labels stored per append to the tables; a larger slice costs fewer writes, a smaller one
// leaves less to undo.
constexpr qsizetype kSlice = 50;

QString yearOf(const Mailbox::Message& m) {
    return QString::number(localYear(m.facts.received));
}

struct Pending {
    QString id;
    QString label;
};

// A slice whose journal lines could not be written is not stored: it could not be undone. Its
// labels count only once they are in the mailbox's tables; a slice that could not be stored is
// taken back.
void store(Mailbox& box, QList<Pending>& slice, qint64& added) {
    if (slice.isEmpty()) return;
    QString lines;
    for (const Pending& p : slice)
        lines += QStringLiteral("M\t%1\t%2\n").arg(p.id, p.label);
    if (!Files::append(Paths::inflight(), lines.toUtf8())) {
        slice.clear();
        return;
    }
    QList<const Pending*> stored;
    for (const Pending& p : slice)
        if (box.addCategory(p.id, p.label)) stored.append(&p);
    if (box.appendChanges()) {
        added += stored.size();
    } else {
        for (const Pending* p : stored)
            box.removeCategory(p->id, p->label);
    }
    slice.clear();
}

} // namespace

QString labelFor(const ConfigRow& row, const Mailbox::Message& message) {
    const QString label = Tables::cleanField(row.value).trimmed();
    if (label.isEmpty()) return {};
    if (row.kind == QLatin1String("D") || row.kind == QLatin1String("F")) return label;
    if (row.kind == QLatin1String("Y")) return label + u' ' + yearOf(message);
    if (row.kind == QLatin1String("S") && row.value.split(u',').contains(yearOf(message)))
        return yearOf(message);
    return {};
}

QList<const Mailbox::Folder*> foldersOf(const Mailbox& box, const ConfigRow& row) {
    if (row.kind == QLatin1String("F")) return box.subtree(row.fid);
    if (const Mailbox::Folder* f = box.folder(row.fid)) return {f};
    return {};
}

qint64 labelRule(Mailbox& box, const ConfigRow& row,
                 const std::function<void(const Mailbox::Folder&)>& onMessage) {
    const QList<const Mailbox::Folder*> folders = foldersOf(box, row);
    if (folders.isEmpty()) return 0;
    Paths::ensure();
    const QStringList header{QStringLiteral("folder"), Tables::cleanField(row.fid),
                             Tables::cleanField(row.acc), folders.front()->pathText()};
    if (!Files::writeAtomic(Paths::inflight(), (header.join(u'\t') + u'\n').toUtf8())) return 0;
    qint64 added = 0;
    QList<Pending> slice;
    for (const Mailbox::Folder* folder : folders) {
        for (const QString& id : box.messagesIn(folder->id)) {
            faultStep();
            if (onMessage) onMessage(*folder);
            const Mailbox::Message* m = box.message(id);
            const QString label = labelFor(row, *m);
            if (label.isEmpty() || m->facts.categories.contains(label)) continue;
            slice.append({id, label});
            if (slice.size() == kSlice) store(box, slice, added);
        }
    }
    store(box, slice, added);
    QFile::remove(Paths::inflight());
    return added;
}

Undone undoJournal(Mailbox& box) {
    Undone undone;
    const std::optional<QByteArray> journal = Files::read(Paths::inflight());
    if (!journal) return undone;
    QStringList lines = QString::fromUtf8(*journal).split(u'\n');
    lines.removeLast(); // empty after the last line feed, or a torn line that names no whole label
    for (const QString& line : lines) {
        const std::optional<QStringList> row = Tables::splitRow(line);
        if (!row) continue;
        const QStringList& f = *row;
        if (f.size() == 4 && f[0] == QLatin1String("folder")) undone.folder = f[3];
        if (f.size() == 3 && f[0] == QLatin1String("M") && box.removeCategory(f[1], f[2]))
            ++undone.messages;
    }
    if (box.save()) QFile::remove(Paths::inflight());
    return undone;
}

} // namespace Labeling
