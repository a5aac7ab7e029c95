#include "standin/Mailbox.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"
#include "standin/Maildir.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

// Opening the mailbox: its accounts, folders and messages as the disk and the tables say.

namespace {

// Names that would break a table row or the "|" list of accounts are not taken in.
bool usableName(const QString& name) {
    return !name.isEmpty() && Tables::isClean(name) && !name.contains(u'|');
}

QString folderKey(const QString& accountDir, const QString& dirName) {
    return accountDir + u'\n' + dirName;
}

// The fields of the account file's first line (name, type, server); read up to that line alone.
QStringList accountFields(const QString& path) {
    const auto lines = Files::lines(path, 64 * 1024);
    std::string_view first;
    if (!lines->next(first) || lines->overlong() > 0) return {};
    QString line = QString::fromUtf8(Files::bytesOf(first));
    if (line.endsWith(u'\r')) line.chop(1);
    return line.split(u'\t');
}

} // namespace

QList<Mailbox::Account> Mailbox::listAccounts(const QString& root) {
    QList<Account> accounts;
    const QDir dir(root);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = root + u'/' + entry;
        if (!usableName(entry) || !Maildir::isMaildir(path)) continue;
        Account account{entry, entry, QStringLiteral("imap"), {}};
        const QStringList f = accountFields(path + u'/' + accountFileName());
        if (f.size() >= 2) {
            account.name = f[0];
            account.type = f[1];
            account.server = f.value(2);
        }
        const bool taken = std::any_of(accounts.begin(), accounts.end(),
                                       [&](const Account& a) { return a.name == account.name; });
        if (!usableName(account.name) || taken) continue;
        accounts.append(account);
    }
    return accounts;
}

bool Mailbox::isFolderDir(const QString& accountPath, const QString& dirName) {
    return dirName.isEmpty() ||
           (!Maildir::folderPath(dirName).isEmpty() && Tables::isClean(dirName) &&
            Maildir::isMaildir(accountPath + u'/' + dirName));
}

void Mailbox::loadAccounts() {
    accounts_ = listAccounts(root_);
    // Every account has the two folders the mail client always shows.
    for (const Account& account : accounts_)
        for (const QString& special : {kSent, kDeleted})
            Maildir::create(root_ + u'/' + account.dir + QStringLiteral("/.") + special);
}

void Mailbox::loadFolders(const MailboxTables::Ids& ids) {
    QHash<QString, qint64> known;
    for (const MailboxTables::FolderRow& row : ids.folders)
        known.insert(folderKey(row.accountDir, row.dirName), row.id);
    if (placeFolders(known, true) != ids.folders.size()) idsChanged_ = true;
}

qsizetype Mailbox::placeFolders(const QHash<QString, qint64>& known, bool mayAdd) {
    qsizetype matched = 0;
    for (int a = 0; a < accounts_.size(); ++a) {
        const QString accountPath = root_ + u'/' + accounts_[a].dir;
        QList<Folder> found{{{}, a, QString(), {Maildir::kInbox}, {}}};
        for (const QString& entry :
             QDir(accountPath)
                 .entryList({QStringLiteral(".*")},
                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!isFolderDir(accountPath, entry)) continue;
            found.append({{}, a, entry, Maildir::folderPath(entry), {}});
        }
        std::sort(found.begin(), found.end(), [](const Folder& x, const Folder& y) {
            const bool xInbox = x.path.front() == Maildir::kInbox;
            const bool yInbox = y.path.front() == Maildir::kInbox;
            if (xInbox != yInbox) return xInbox;
            return x.path < y.path;
        });
        QHash<QString, QString> byPath;
        for (Folder& f : found) {
            const qint64 id = known.value(folderKey(accounts_[a].dir, f.dirName));
            if (!id && !mayAdd) return -1;
            f.id = id ? QString::number(id) : newId();
            matched += id ? 1 : 0;
            f.parentId = byPath.value(f.path.mid(0, f.path.size() - 1).join(u'/'));
            byPath.insert(f.pathText(), f.id);
            folderIndex_.insert(f.id, folders_.size());
            folders_.append(f);
        }
    }
    return matched;
}

void Mailbox::loadMessages(const MailboxTables::Ids& ids, const QByteArray& factsText) {
    // The table's row of each base name (the last of two), viewed in place; a file matched to
    // a row claims it, so a second file of that name is left out.
    QHash<QStringView, qsizetype> known;
    known.reserve(ids.messages.size());
    for (qsizetype i = 0; i < ids.messages.size(); ++i)
        known.insert(ids.messages[i].base, i);
    std::vector<char> claimed(size_t(ids.messages.size()));
    QSet<QString> seenNew;
    // Found in walking order, then put in id order.
    std::vector<Message, LargeArrayAllocator<Message>> found;
    std::vector<int> foundIn;
    std::vector<std::pair<qint64, size_t>> order; // id, index into found
    std::vector<char> foundKnown;
    found.reserve(size_t(ids.messages.size()));
    foundIn.reserve(size_t(ids.messages.size()));
    order.reserve(size_t(ids.messages.size()));
    foundKnown.reserve(size_t(ids.messages.size()));
    qsizetype matchedIds = 0;
    for (qsizetype fi = 0; fi < folders_.size(); ++fi) {
        const Folder& f = folders_[fi];
        const qint64 folderNumber = f.id.toLongLong();
        for (const bool inNew : {false, true}) {
            const QString dir =
                folderDir(f) + (inNew ? QStringLiteral("/new") : QStringLiteral("/cur"));
            for (const QString& name : Maildir::messageFiles(dir)) {
                const QStringView base = Maildir::baseOf(name);
                if (base.isEmpty()) continue;
                const auto row = known.constFind(base);
                const qsizetype at = base.size();
                Message m{{}, f.id, {}, {}, at < name.size(), inNew, {}};
                if (m.info) m.flags = sharedFlags(QStringView(name).sliced(at + 3));
                qint64 id = 0;
                if (row != known.constEnd()) {
                    if (claimed[size_t(*row)]) continue;
                    claimed[size_t(*row)] = 1;
                    const MailboxTables::MessageRow& r = ids.messages[*row];
                    if (!Tables::isClean(r.base)) continue;
                    id = r.id;
                    m.base = r.base;
                    ++matchedIds;
                    if (r.folderId != folderNumber) idsChanged_ = true;
                } else {
                    m.base = base.size() == name.size() ? name : base.toString();
                    if (!Tables::isClean(m.base) || seenNew.contains(m.base)) continue;
                    seenNew.insert(m.base);
                }
                const qint64 key = id ? id : next_++;
                m.id = QString::number(key);
                order.emplace_back(key, found.size());
                foundKnown.push_back(id != 0);
                foundIn.push_back(int(fi));
                found.push_back(std::move(m));
            }
        }
    }
    if (matchedIds != ids.messages.size()) idsChanged_ = true;

    // A mailbox scanned before is walked in id order (the first look handed ids out walking),
    // so the found messages become the slots as they are; otherwise they are put in id order,
    // the first found keeping an id two files were given.
    std::vector<char> knownSlot;
    if (std::adjacent_find(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.first >= b.first;
        }) == order.end()) {
        keys_.reserve(order.size());
        for (const auto& entry : order)
            keys_.push_back(entry.first);
        messages_ = std::move(found);
        folderOf_ = std::move(foundIn);
        knownSlot = std::move(foundKnown);
    } else {
        std::sort(order.begin(), order.end());
        keys_.reserve(order.size());
        messages_.reserve(order.size());
        folderOf_.reserve(order.size());
        knownSlot.reserve(order.size());
        for (const auto& [key, at] : order) {
            if (!keys_.empty() && keys_.back() == key) continue;
            keys_.push_back(key);
            messages_.push_back(std::move(found[at]));
            folderOf_.push_back(foundIn[at]);
            knownSlot.push_back(foundKnown[at]);
        }
    }
    indexSlots();
    loadFacts(factsText, knownSlot);
}

// The file's flag and place win over what the row says: the flag status follows the flag, and
// only a message in Deleted Items has a folder it came from (one a move out of it left where it
// went before the move was written down keeps none).
bool Mailbox::alignFacts(Message& m) const {
    const int flagStatus = m.facts.flagStatus;
    if (m.flagged() && m.facts.flagStatus == 0) m.facts.flagStatus = 1;
    if (!m.flagged() && m.facts.flagStatus == 1) m.facts.flagStatus = 0;
    const bool placed =
        m.facts.origin.isEmpty() || folder(m.folderId)->path == QStringList{kDeleted};
    if (!placed) m.facts.origin.clear();
    return m.facts.flagStatus != flagStatus || !placed;
}

void Mailbox::indexSlots() {
    byFolder_.assign(size_t(folders_.size()), {});
    untidy_.assign(size_t(folders_.size()), 0);
    for (size_t slot = 0; slot < keys_.size(); ++slot)
        byFolder_[size_t(folderOf_[slot])].push_back(qsizetype(slot));
}

void Mailbox::loadFacts(const QByteArray& factsText, const std::vector<char>& known) {
    std::vector<char> hasFacts(known.size());
    qsizetype rows = 0;
    size_t hint = 0; // rows come in id order: the next slot is the likely one
    const bool cut =
        MailboxTables::forEachFacts(factsText, [&](qint64 id, MailboxTables::Facts&& facts) {
            ++rows;
            if (hint >= keys_.size() || keys_[hint] != id) {
                const auto at = std::lower_bound(keys_.begin(), keys_.end(), id);
                if (at == keys_.end() || *at != id) return;
                hint = size_t(at - keys_.begin());
            }
            // Facts rows are for messages the id table named; a new message starts afresh.
            if (known[hint]) {
                messages_[hint].facts = std::move(facts);
                hasFacts[hint] = 1;
            }
            ++hint;
        });
    qsizetype matchedFacts = 0;
    for (size_t slot = 0; slot < messages_.size(); ++slot) {
        Message& m = messages_[slot];
        if (hasFacts[slot]) {
            ++matchedFacts;
        } else {
            // Received is fixed at first sight: the delivery time Maildir keeps.
            m.facts.received = QFileInfo(pathOf(m)).lastModified().toSecsSinceEpoch();
            factsRewrite_ = true;
        }
        if (alignFacts(m)) factsRewrite_ = true;
    }
    // Rows of messages that are gone, rows replaced by appended ones, or a cut last line.
    if (matchedFacts != rows || cut) factsRewrite_ = true;
}
