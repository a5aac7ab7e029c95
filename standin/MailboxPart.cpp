#include "standin/Mailbox.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"
#include "standin/MailboxLookup.h"
#include "standin/Maildir.h"
#include "standin/quick/QuickFiles.h"

#include <QFile>

#include <algorithm>
#include <map>

#include <sys/stat.h>

// Opening the mailbox for a few messages: what the free-space modes ask about, at a cost that
// follows the messages asked, not the mailbox.

namespace {

bool isFile(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

struct Found {
    QString name;
    bool inNew = false;
};

// A folder's files by the Maildir unique name they carry, the first name in order of each (as a
// whole opening walks them), listed once for all the messages of an opening that lie there.
struct FolderListing {
    QHash<QString, QString> cur, fresh; // fresh: the folder's "new"
};

QHash<QString, QString> firstByUniqueName(const QString& dir) {
    QHash<QString, QString> out;
    for (const QString& name : Maildir::messageFiles(dir)) {
        const QString unique = Maildir::baseOf(name).toString();
        if (!out.contains(unique)) out.insert(unique, name);
    }
    return out;
}

// The file of a Maildir unique name in a folder: first under the names messages most often
// carry, then by the folder's listing of cur and new, made once per folder; past a few
// messages of one folder, by the listing alone. A unique name is taken as naming one file.
class FileFinder {
public:
    std::optional<Found> find(const QString& folderDir, const QString& base) {
        auto listed = listings_.find(folderDir);
        if (listed == listings_.end() && ++looked_[folderDir] <= kLooksBeforeListing) {
            const QByteArray dir = QFile::encodeName(folderDir);
            const QByteArray stem = QFile::encodeName(base);
            for (const char* info : {":2,S", ":2,", ":2,FS", ":2,RS", ":2,F", ""})
                if (isFile(dir + "/cur/" + stem + info))
                    return Found{base + QLatin1String(info), false};
        }
        if (listed == listings_.end())
            listed = listings_.insert(folderDir,
                                      {firstByUniqueName(folderDir + QStringLiteral("/cur")),
                                       firstByUniqueName(folderDir + QStringLiteral("/new"))});
        if (const auto it = listed->cur.constFind(base); it != listed->cur.constEnd())
            return Found{*it, false};
        if (const auto it = listed->fresh.constFind(base); it != listed->fresh.constEnd())
            return Found{*it, true};
        return std::nullopt;
    }

private:
    static constexpr int kLooksBeforeListing = 16;
    QHash<QString, FolderListing> listings_;
    QHash<QString, int> looked_;
};

// The latest facts row of each of `wanted` in the facts table and the journal: from the index
// when it holds them, else read line by line without making text of the rows not sought.
std::map<qint64, QByteArray> factsRows(const QString& root, const QSet<qint64>& wanted,
                                       const MailboxLookup::Table& table,
                                       const ChangeJournal::Contents& journal) {
    std::map<qint64, QByteArray> rows;
    if (table.factsKnown) {
        for (const qint64 id : wanted)
            if (const auto row = table.facts.constFind(id); row != table.facts.constEnd())
                rows[id] = *row;
    } else {
        const auto lines = Files::lines(root + QStringLiteral("/messages.tsv"));
        for (std::string_view line; lines->next(line);) {
            if (lines->torn()) break; // cut short: not read
            const int64_t id = QuickFiles::plainNumber(line.substr(0, line.find('\t')));
            if (id > 0 && wanted.contains(id))
                rows[id] = QByteArray(line.data(), qsizetype(line.size())) + '\n';
        }
    }
    for (const auto& [id, row] : journal.facts)
        if (wanted.contains(id)) rows[id] = QByteArray::fromStdString(row);
    return rows;
}

} // namespace

// A file the tables do not name would be taken in by a whole opening, and a name twice by one
// of them: only the whole look tells what the folder holds then.
bool Mailbox::holdsOnlyOpened(const Folder& f) const {
    const QString cur = QStringLiteral("cur"), inNew = QStringLiteral("new");
    QSet<QString> opened;
    for (const qsizetype slot : slotsIn(f.id)) {
        const Message& m = messages_[size_t(slot)];
        opened.insert((m.inNew ? inNew : cur) + u'/' + m.fileName());
    }
    qsizetype listed = 0;
    for (const QString& subdir : {cur, inNew})
        for (const QString& name : Maildir::messageFiles(folderDir(f) + u'/' + subdir)) {
            if (Maildir::baseOf(name).isEmpty()) continue; // no opening takes it in
            if (!opened.contains(subdir + u'/' + name)) return false;
            ++listed;
        }
    return listed == opened.size();
}

bool Mailbox::loadPart(const QStringList& ids, const QStringList& folderIds) {
    auto journal = MailboxLookup::readJournal(root_);
    if (journal && journal->wholeBytes > ChangeJournal::kFoldBytes) {
        if (!MailboxJournal::fold(root_)) return false;
        journal = MailboxLookup::readJournal(root_);
    }
    if (!journal) return false;
    const auto numbers = [](const QStringList& texts) {
        QSet<qint64> out;
        for (const QString& text : texts)
            if (const int64_t n = QuickFiles::plainNumber(text.toStdString()); n > 0) out.insert(n);
        return out;
    };
    QSet<qint64> asked = numbers(ids);
    const QSet<qint64> askedFolders = numbers(folderIds);
    const auto table = MailboxLookup::readTable(root_, asked, *journal, askedFolders);
    if (!table) return false;
    for (auto it = table->messages.cbegin(); it != table->messages.cend(); ++it)
        asked.insert(it.key()); // the messages of the folders asked
    next_ = recordedNext_ = table->next;

    // Every account's folders, each with the id the table gives it; the folders a whole
    // opening would make or give an id first are for it to make.
    accounts_ = listAccounts(root_);
    for (const Account& account : std::as_const(accounts_))
        for (const QString& special : {kSent, kDeleted})
            if (!Maildir::isMaildir(root_ + u'/' + account.dir + QStringLiteral("/.") + special))
                return false;
    QHash<QString, qint64> known;
    for (auto it = table->folders.cbegin(); it != table->folders.cend(); ++it) {
        if (it->rows != 1) return false;
        known.insert(it->accountDir + u'\n' + it->dirName, it.key());
    }
    if (placeFolders(known, false) < 0) return false;

    QList<qint64> order = asked.values();
    std::sort(order.begin(), order.end());
    QSet<qint64> found;
    FileFinder files;
    for (const qint64 id : std::as_const(order)) {
        const QList<MailboxLookup::MessageRow> rows = table->messages.value(id);
        if (rows.isEmpty()) {
            if (id >= next_) return false; // a new file may be given it
            continue;
        }
        const Folder* f = rows.size() == 1 ? folder(QString::number(rows.front().folder)) : nullptr;
        const QString& base = rows.front().base;
        if (!f || !Tables::isClean(base) || base.startsWith(u'.') ||
            base.contains(QLatin1String(":2,")))
            return false;
        const auto file = files.find(folderDir(*f), base);
        if (!file) return false; // moved or removed by hand: only the whole look can tell
        Message m{QString::number(id), f->id, base, {}, file->name.size() > base.size(),
                  file->inNew,         {}};
        if (m.info) m.flags = sharedFlags(QStringView(file->name).sliced(base.size() + 3));
        keys_.push_back(id);
        folderOf_.push_back(int(folderIndex_.value(f->id)));
        messages_.push_back(std::move(m));
        found.insert(id);
    }

    // Their facts; a message without a row is new to the table: the whole opening fixes its
    // received time.
    const std::map<qint64, QByteArray> rows = factsRows(root_, found, *table, *journal);
    if (rows.size() != size_t(found.size())) return false;
    QByteArray text;
    for (const auto& [id, row] : rows)
        text += row;
    qsizetype read = 0;
    MailboxTables::forEachFacts(text, [&](qint64 id, MailboxTables::Facts&& facts) {
        const qsizetype slot = slotOf(id);
        if (slot < 0) return;
        Message& m = messages_[size_t(slot)];
        m.facts = std::move(facts);
        ++read;
        if (alignFacts(m)) touch(m); // as a whole opening does
    });
    if (read != found.size()) return false;
    indexSlots();
    for (const qint64 folderId : askedFolders)
        if (const Folder* f = folder(QString::number(folderId)); f && !holdsOnlyOpened(*f))
            return false;
    partial_ = true;
    journal_ = std::make_unique<MailboxJournal::Writer>(root_, journal->wholeBytes);
    return true;
}
