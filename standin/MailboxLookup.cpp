#include "standin/MailboxLookup.h"

#include "foundation/FileLock.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/Mailbox.h"
#include "standin/Maildir.h"
#include "standin/quick/IdIndex.h"
#include "standin/quick/QuickFiles.h"

#include <string>

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>

namespace MailboxLookup {
namespace {

// A field of plain decimal digits, as the engine writes ids: its value, else -1 (a form the
// table's own reader may still take, so only the whole look can tell).
qint64 plainNumber(QByteArrayView field) {
    return QuickFiles::plainNumber(std::string_view(field.data(), size_t(field.size())));
}

// The TAB-separated fields of a line when there are exactly `count` of them, none longer than
// a table field may be.
bool split(QByteArrayView line, QByteArrayView* fields, int count) {
    int n = 0;
    for (qsizetype from = 0;; ++n) {
        const qsizetype tab = line.indexOf('\t', from);
        const QByteArrayView field = line.sliced(from, (tab < 0 ? line.size() : tab) - from);
        if (n == count || (field.size() > Tables::kMaxField &&
                           QString::fromUtf8(field).size() > Tables::kMaxField))
            return false;
        fields[n] = field;
        if (tab < 0) return n + 1 == count;
        from = tab + 1;
    }
}

// Every row of the table as the index holds it.
struct AllRows {
    QHash<qint64, IdIndex::Folder> folders;
    QHash<qint64, IdIndex::Message> messages;
};

// A name that reads back as the same bytes, so a path made from its text is the one on disk.
bool sameBytes(QByteArrayView bytes, const QString& text) {
    return text.toUtf8() == bytes;
}

IdIndex::Folder indexFolder(qint64 id, int rows, QByteArrayView account, QByteArrayView dir) {
    const QString dirName = QString::fromUtf8(dir);
    const QString accountDir = QString::fromUtf8(account);
    const bool usable = sameBytes(account, accountDir) && sameBytes(dir, dirName) &&
                        (dirName.isEmpty() ||
                         (!Maildir::folderPath(dirName).isEmpty() && Tables::isClean(dirName)));
    return {id,
            uint32_t(rows),
            usable,
            Maildir::folderPath(dirName) == QStringList{Mailbox::kDeleted},
            account.toByteArray().toStdString(),
            dir.toByteArray().toStdString()};
}

void noteMessage(AllRows& all, qint64 id, qint64 folder, QByteArrayView base) {
    IdIndex::Message& m = all.messages[id];
    m.id = id;
    if (folder < 0) {
        m.damaged = true;
        return;
    }
    if (id <= 0 || folder <= 0 || base.isEmpty()) return;
    if (m.rows++ > 0) return;
    const QString text = QString::fromUtf8(base);
    m.folder = folder;
    m.base = base.toByteArray().toStdString();
    m.cleanBase = sameBytes(base, text) && Tables::isClean(text);
}

// Gives each message of `all` its latest row of the facts table; false when the table cannot be
// read. Rows of messages the id table does not name are left out, and so is a cut last line.
bool noteFacts(const QString& path, AllRows& all) {
    const auto lines = Files::lines(path);
    if (lines->status() == RegularFile::Contents::Status::missing) return true;
    for (std::string_view line; lines->next(line);) {
        if (lines->torn()) break;
        const auto m = all.messages.find(QuickFiles::plainNumber(line.substr(0, line.find('\t'))));
        if (m != all.messages.end()) m->facts = std::string(line) + '\n';
    }
    return lines->status() == RegularFile::Contents::Status::ok;
}

// Read line by line: a table of a large mailbox is never held whole (but for the index, when
// `all` asks for it).
std::optional<Table> readLines(const QString& path, const QSet<qint64>& asked,
                               const QSet<qint64>& folders, AllRows* all) {
    const auto lines = Files::lines(path);
    Table table;
    QSet<qint64> seen; // with folders asked: an id of two rows may lie in one of them
    QByteArrayView f[4];
    for (std::string_view text; lines->next(text);) {
        const QByteArrayView line(text.data(), qsizetype(text.size()));
        if (line.startsWith("M\t")) {
            const qsizetype tab = line.indexOf('\t', 2);
            const qint64 id = plainNumber(line.sliced(2, (tab < 0 ? line.size() : tab) - 2));
            if (id < 0) return std::nullopt;
            if (!folders.isEmpty()) {
                if (seen.contains(id)) return std::nullopt;
                seen.insert(id);
            }
            const bool byId = asked.contains(id);
            if ((!all && !byId && folders.isEmpty()) || !split(line, f, 4)) continue;
            const qint64 folder = plainNumber(f[2]);
            if (all) noteMessage(*all, id, folder, f[3]);
            // A row whose folder cannot be read may be one of the folders asked.
            if (!byId && (folders.isEmpty() || (folder >= 0 && !folders.contains(folder))))
                continue;
            if (folder < 0) return std::nullopt;
            if (id > 0 && folder > 0 && !f[3].isEmpty())
                table.messages[id].append({folder, QString::fromUtf8(f[3])});
        } else if (line.startsWith("F\t")) {
            if (!split(line, f, 4)) continue;
            const qint64 id = plainNumber(f[1]);
            if (id < 0) return std::nullopt;
            if (id == 0) continue;
            FolderRow& row = table.folders[id];
            row = {QString::fromUtf8(f[2]), QString::fromUtf8(f[3]), row.rows + 1};
            if (all) all->folders.insert(id, indexFolder(id, row.rows, f[2], f[3]));
        } else if (line.startsWith("next\t") && split(line, f, 2)) {
            table.next = std::max(table.next, plainNumber(f[1]));
        }
    }
    // Missing, unreadable, cut short or with a line too long to read here.
    if (lines->status() != RegularFile::Contents::Status::ok || lines->torn() ||
        lines->overlong() > 0)
        return std::nullopt;
    return table;
}

// The Maildir unique names among `wanted` that the folder's cur and new hold as files. Names are
// compared as the bytes on disk, so no text is made for the many that are not sought.
QSet<QString> present(const QString& folderDir, const QSet<QString>& wanted) {
    QHash<QByteArray, QString> byBytes;
    for (const QString& base : wanted)
        byBytes.insert(QFile::encodeName(base), base);
    QSet<QString> found;
    for (const char* subdir : {"/cur", "/new"}) {
        const QByteArray dir = QFile::encodeName(folderDir) + subdir;
        DIR* listing = ::opendir(dir.constData());
        if (!listing) continue;
        while (const dirent* entry = ::readdir(listing)) {
            // Hidden files are not messages.
            if (entry->d_name[0] == '.') continue;
            const QByteArrayView name(entry->d_name);
            const qsizetype info = name.indexOf(":2,");
            const auto base = byBytes.constFind(
                QByteArray::fromRawData(name.data(), info < 0 ? name.size() : info));
            if (base == byBytes.constEnd()) continue;
            struct stat st {};
            const QByteArray path = dir + '/' + entry->d_name;
            if (::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)) found.insert(*base);
        }
        ::closedir(listing);
    }
    return found;
}

// The table as the index holds it, or none when a record is damaged.
std::optional<Table> fromIndex(const IdIndex::Reader& index, QSet<qint64> asked,
                               const QSet<qint64>& folders, bool withFacts) {
    Table table;
    table.next = index.next();
    table.factsKnown = withFacts;
    const auto rows = index.folders();
    if (!rows) return std::nullopt;
    for (const IdIndex::Folder& f : *rows)
        table.folders.insert(f.id, {QString::fromStdString(f.accountDir),
                                    QString::fromStdString(f.dirName), int(f.rows)});
    if (!folders.isEmpty())
        for (const int64_t id : index.idsIn({folders.cbegin(), folders.cend()}))
            asked.insert(id);
    for (const qint64 id : std::as_const(asked)) {
        const auto m = index.message(id);
        if (!m || (m->rows == 0 && !m->damaged)) continue;
        if (m->damaged) return std::nullopt;
        QList<MessageRow>& rows = table.messages[id];
        rows.append({m->folder, QString::fromStdString(m->base)});
        if (m->rows > 1) rows.append(rows.front()); // the whole look tells which one counts
        if (withFacts && !m->facts.empty())
            table.facts.insert(id, QByteArray::fromStdString(m->facts));
    }
    return table;
}

} // namespace

std::optional<ChangeJournal::Contents> readJournal(const QString& root) {
    auto journal = ChangeJournal::read(
        QFile::encodeName(root + u'/' + QLatin1String(ChangeJournal::kFileName)).toStdString(),
        2 * ChangeJournal::kFoldBytes);
    if (!journal || journal->damaged > 0) return std::nullopt;
    return journal;
}

std::optional<Table> readTable(const QString& root, const QSet<qint64>& asked,
                               const ChangeJournal::Contents& journal,
                               const QSet<qint64>& folders) {
    const QString tablePath = root + QStringLiteral("/ids.tsv");
    const QString factsPath = root + QStringLiteral("/messages.tsv");
    const std::string tableFile = QFile::encodeName(tablePath).toStdString();
    const std::string factsFile = QFile::encodeName(factsPath).toStdString();
    const std::string indexFile =
        QFile::encodeName(root + u'/' + QLatin1String(IdIndex::kFileName)).toStdString();
    const auto stamp = IdIndex::stampOf(tableFile);
    const auto factsStamp = IdIndex::stampOf(factsFile);
    const IdIndex::Reader index(indexFile, stamp.value_or(IdIndex::Stamp{}));
    const bool factsFresh = factsStamp && index.usable() && index.factsFrom(*factsStamp);
    // The index is made again once it no longer names the id table, when that has been still
    // for a while: a change within one step of the file clock leaves its times alone. It holds
    // the facts rows only when the facts table has been still too, and is made again for them
    // once it is.
    const qint64 now = std::time(nullptr);
    const bool tableStill = stamp && now - stamp->modifiedSec >= 2;
    const bool factsStill = factsStamp && now - factsStamp->modifiedSec >= 2;
    std::optional<Table> table;
    if (stamp && index.usable() && (factsFresh || !factsStill || !tableStill)) {
        table = fromIndex(index, asked, folders, factsFresh);
    } else {
        AllRows all;
        table = readLines(tablePath, asked, folders, tableStill ? &all : nullptr);
        const bool withFacts = tableStill && factsStill && noteFacts(factsPath, all) &&
                               IdIndex::stampOf(factsFile) == factsStamp;
        // A cache: when it cannot be written, questions keep reading the tables.
        if (table && tableStill && IdIndex::stampOf(tableFile) == stamp)
            IdIndex::write(indexFile, *stamp, withFacts ? *factsStamp : IdIndex::Stamp{},
                           table->next, {all.folders.cbegin(), all.folders.cend()},
                           {all.messages.cbegin(), all.messages.cend()});
    }
    if (!table) return std::nullopt;
    // What the journal says of a message is newer than the table's row.
    table->next = std::max(table->next, qint64(journal.next));
    for (const auto& [id, change] : journal.places) {
        const bool wanted = asked.contains(id) || table->messages.contains(id) ||
                            (!change.gone && folders.contains(change.folder));
        if (!wanted) continue;
        if (change.gone)
            table->messages.remove(id);
        else
            table->messages[id] = {{change.folder, QString::fromStdString(change.base)}};
    }
    return table;
}

std::optional<QHash<QString, Place>> places(const QString& root, const QStringList& ids) {
    const QString top = QDir(root).absolutePath();
    QSet<qint64> asked;
    for (const QString& id : ids)
        asked.insert(id.toLongLong());
    std::optional<Table> table;
    {
        const FileLock lock(top + QStringLiteral("/ids.tsv"));
        const auto journal = readJournal(top);
        if (journal) table = readTable(top, asked, *journal);
    }
    if (!table) return std::nullopt;

    QSet<QString> accounts;
    for (const Mailbox::Account& a : Mailbox::listAccounts(top))
        accounts.insert(a.dir);
    // The folder of each message found in the table, and the names sought in each folder.
    struct Where {
        QString dir;
        bool trash = false;
    };
    QHash<qint64, Where> where;
    QHash<QString, QSet<QString>> sought;
    for (const qint64 id : asked) {
        const QList<MessageRow> rows = table->messages.value(id);
        if (rows.isEmpty()) {
            if (id >= table->next) return std::nullopt; // a new file may be given it
            continue;
        }
        if (rows.size() > 1) return std::nullopt;
        const FolderRow folder = table->folders.value(rows.front().folder);
        const QString accountPath = top + u'/' + folder.accountDir;
        if (folder.rows != 1 || !accounts.contains(folder.accountDir) ||
            !Mailbox::isFolderDir(accountPath, folder.dirName) ||
            !Tables::isClean(rows.front().base))
            return std::nullopt;
        const QString dir =
            folder.dirName.isEmpty() ? accountPath : accountPath + u'/' + folder.dirName;
        where.insert(id,
                     {dir, Maildir::folderPath(folder.dirName) == QStringList{Mailbox::kDeleted}});
        sought[dir].insert(rows.front().base);
    }
    QHash<QString, QSet<QString>> found;
    for (auto it = sought.cbegin(); it != sought.cend(); ++it)
        found.insert(it.key(), present(it.key(), it.value()));

    QHash<QString, Place> out;
    for (const QString& id : ids) {
        const qint64 number = id.toLongLong();
        const auto at = where.constFind(number);
        if (at == where.constEnd()) {
            out.insert(id, Place::none);
            continue;
        }
        const QString base = table->messages.value(number).front().base;
        if (!found.value(at->dir).contains(base)) return std::nullopt; // moved, or gone by hand
        out.insert(id, at->trash ? Place::deletedItems : Place::folder);
    }
    return out;
}

} // namespace MailboxLookup
