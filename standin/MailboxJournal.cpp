/*
 * Takes the change journal into the mailbox's id and facts tables, in memory or on disk. A fold
 * applies the journal's places to the parsed id table, lays its facts rows after the table's own,
 * writes both files and only then removes the journal. Applying the same journal twice gives the
 * same tables, so a fold that stopped partway can be run again.
 */
#include "standin/MailboxJournal.h"

#include "foundation/Files.h"

#include <QFile>
#include <QHash>

#include <map>

namespace MailboxJournal {
QString path(const QString& root) {
    return root + u'/' + QLatin1String(ChangeJournal::kFileName);
}

ChangeJournal::Contents read(const QString& root) {
    return ChangeJournal::read(QFile::encodeName(path(root)).toStdString())
        .value_or(ChangeJournal::Contents{});
}

void apply(const ChangeJournal::Contents& journal, MailboxTables::Ids& ids) {
    if (journal.empty()) return;
    ids.next = std::max(ids.next, qint64(journal.next));
    QHash<qint64, qsizetype> rowOf;
    rowOf.reserve(ids.messages.size());
    for (qsizetype i = 0; i < ids.messages.size(); ++i)
        rowOf.insert(ids.messages[i].id, i);
    // Sized before any row is appended, so rows the journal adds have no mark here and the last
    // loop keeps them by its bounds check.
    std::vector<char> gone(size_t(ids.messages.size()));
    for (const auto& [id, place] : journal.places) {
        const auto at = rowOf.constFind(id);
        if (place.gone) {
            if (at != rowOf.constEnd()) gone[size_t(*at)] = 1;
        } else if (at != rowOf.constEnd()) {
            ids.messages[*at] = {id, place.folder, QString::fromStdString(place.base)};
        } else {
            ids.messages.append({id, place.folder, QString::fromStdString(place.base)});
        }
        // Gone ids count too, so none is handed out again: with next at 10, a gone id 12 makes it
        // 13.
        ids.next = std::max(ids.next, qint64(id) + 1);
    }
    qsizetype kept = 0;
    for (qsizetype i = 0; i < ids.messages.size(); ++i)
        if (size_t(i) >= gone.size() || !gone[size_t(i)]) ids.messages[kept++] = ids.messages[i];
    ids.messages.resize(kept);
}

QByteArray withFacts(QByteArray facts, const ChangeJournal::Contents& journal) {
    if (journal.facts.empty()) return facts;
    // Without this the first journal row would join the cut line. "a\nb" becomes "a\n", and text
    // with no line feed becomes empty, as -1 + 1 is 0.
    facts.truncate(facts.lastIndexOf('\n') + 1);
    for (const auto& [id, row] : journal.facts)
        facts.append(row.data(), qsizetype(row.size()));
    return facts;
}

bool fold(const QString& root) {
    const ChangeJournal::Contents journal = read(root);
    if (!journal.empty()) {
        MailboxTables::Ids ids =
            MailboxTables::parseIds(Files::read(root + QStringLiteral("/ids.tsv")).value_or(""));
        apply(journal, ids);
        QHash<qint64, char> named;
        named.reserve(ids.messages.size());
        for (const MailboxTables::MessageRow& m : ids.messages)
            named.insert(m.id, 1);
        // Keeps one row per message, the last read, and writes them in id order, which
        // Mailbox::loadFacts finds quickest.
        std::map<qint64, MailboxTables::Facts> facts;
        MailboxTables::forEachFacts(
            withFacts(Files::read(root + QStringLiteral("/messages.tsv")).value_or(""), journal),
            [&](qint64 id, MailboxTables::Facts&& f) {
                if (named.contains(id)) facts[id] = std::move(f);
            });
        QByteArray factsText;
        for (const auto& [id, f] : facts)
            factsText += MailboxTables::factsRow(id, f);
        // The id table first: a crash between the writes must never lose an id handed out.
        if (!Files::writeAtomic(root + QStringLiteral("/ids.tsv"), MailboxTables::serialize(ids)) ||
            !Files::writeAtomic(root + QStringLiteral("/messages.tsv"), factsText))
            return false;
    }
    // Reached only with both tables written or nothing to take in; having no journal file counts
    // as success.
    return !QFile::exists(path(root)) || QFile::remove(path(root));
}

Writer::Writer(const QString& root, qint64 wholeBytes)
    : ChangeJournal::Writer(QFile::encodeName(root).toStdString(), wholeBytes) {}

} // namespace MailboxJournal
