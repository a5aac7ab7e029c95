#include "standin/Mailbox.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"
#include "standin/Maildir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const QString kIds = QStringLiteral("/ids.tsv");
const QString kFacts = QStringLiteral("/messages.tsv");

// Names that would break a table row or the "|" list of accounts are not taken in.
bool usableName(const QString& name) {
    return !name.isEmpty() && Tables::isClean(name) && !name.contains(u'|');
}

QString folderKey(const QString& accountDir, const QString& dirName) {
    return accountDir + u'\n' + dirName;
}

} // namespace

int Mailbox::Folder::roleRank() const {
    if (path.size() != 1) return 9;
    static const QHash<QString, int> ranks{
        {Maildir::kInbox, 1},          {kSent, 2},    {QStringLiteral("Drafts"), 3},
        {QStringLiteral("Outbox"), 3}, {kDeleted, 4}, {QStringLiteral("Junk Email"), 4}};
    return ranks.value(path.front(), 9);
}

bool Mailbox::Message::read() const {
    return Maildir::hasFlag(fileName, u'S');
}
bool Mailbox::Message::flagged() const {
    return Maildir::hasFlag(fileName, u'F');
}

Mailbox::Mailbox(const QString& root)
    : root_(QDir(root).absolutePath()), lock_(std::make_unique<FileLock>(root_ + kIds)) {
    const MailboxTables::Ids ids = MailboxTables::parseIds(Files::read(root_ + kIds).value_or(""));
    next_ = ids.next;
    loadAccounts();
    loadFolders(ids);
    loadMessages(ids, MailboxTables::readFacts(Files::read(root_ + kFacts).value_or("")));
    // Ids handed out now, or rows for folders and messages that are gone.
    idsChanged_ = idsChanged_ || next_ != ids.next;
}

QList<Mailbox::Account> Mailbox::listAccounts(const QString& root) {
    QList<Account> accounts;
    const QDir dir(root);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = root + u'/' + entry;
        if (!usableName(entry) || !Maildir::isMaildir(path)) continue;
        Account account{entry, entry, QStringLiteral("imap"), {}};
        QString line = QString::fromUtf8(Files::read(path + u'/' + accountFileName()).value_or(""))
                           .section(u'\n', 0, 0);
        if (line.endsWith(u'\r')) line.chop(1);
        const QStringList f = line.split(u'\t');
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
            f.id = id ? QString::number(id) : newId();
            matched += id ? 1 : 0;
            f.parentId = byPath.value(f.path.mid(0, f.path.size() - 1).join(u'/'));
            byPath.insert(f.pathText(), f.id);
            folderIndex_.insert(f.id, folders_.size());
            folders_.append(f);
        }
    }
    if (matched != ids.folders.size()) idsChanged_ = true;
}

void Mailbox::loadMessages(const MailboxTables::Ids& ids, const MailboxTables::FactsTable& table) {
    QHash<QString, const MailboxTables::MessageRow*> known;
    known.reserve(ids.messages.size());
    for (const MailboxTables::MessageRow& row : ids.messages)
        known.insert(row.base, &row);
    QSet<QString> seen;
    qsizetype matchedIds = 0, matchedFacts = 0;
    for (const Folder& f : folders_) {
        std::set<qint64>& inFolder = byFolder_[f.id];
        const qint64 folderNumber = f.id.toLongLong();
        for (const QString& subdir : {QStringLiteral("cur"), QStringLiteral("new")}) {
            const QString dir = folderDir(f) + u'/' + subdir;
            for (const QString& name : Maildir::messageFiles(dir)) {
                const QString base = Maildir::split(name).base;
                if (base.isEmpty() || !Tables::isClean(base) || seen.contains(base)) continue;
                seen.insert(base);
                Message m{{}, f.id, base, name, subdir, {}};
                const MailboxTables::MessageRow* row = known.value(base);
                const qint64 id = row ? row->id : 0;
                m.id = id ? QString::number(id) : newId();
                if (row) {
                    ++matchedIds;
                    if (row->folderId != folderNumber) idsChanged_ = true;
                }
                const auto facts = id ? table.facts.constFind(id) : table.facts.constEnd();
                if (facts != table.facts.constEnd()) {
                    m.facts = *facts;
                    ++matchedFacts;
                } else {
                    // Received is fixed at first sight: the delivery time Maildir keeps.
                    m.facts.received =
                        QFileInfo(dir + u'/' + name).lastModified().toSecsSinceEpoch();
                    factsRewrite_ = true;
                }
                const int flagStatus = m.facts.flagStatus;
                if (m.flagged() && m.facts.flagStatus == 0) m.facts.flagStatus = 1;
                if (!m.flagged() && m.facts.flagStatus == 1) m.facts.flagStatus = 0;
                if (m.facts.flagStatus != flagStatus) factsRewrite_ = true;
                const qint64 key = m.id.toLongLong();
                inFolder.insert(key);
                messages_.emplace(key, std::move(m));
            }
        }
    }
    if (matchedIds != ids.messages.size()) idsChanged_ = true;
    // Rows of messages that are gone, rows replaced by appended ones, or a cut last line.
    if (matchedFacts != table.rows || table.cut) factsRewrite_ = true;
}

QString Mailbox::newId() {
    return QString::number(next_++);
}

const Mailbox::Folder* Mailbox::folder(const QString& id) const {
    const auto it = folderIndex_.constFind(id);
    return it == folderIndex_.constEnd() ? nullptr : &folders_[*it];
}

const Mailbox::Folder* Mailbox::topFolder(int account, const QString& name) const {
    for (const Folder& f : folders_)
        if (f.account == account && f.path == QStringList{name}) return &f;
    return nullptr;
}

QList<const Mailbox::Folder*> Mailbox::subtree(const QString& id) const {
    QList<const Folder*> out;
    const Folder* top = folder(id);
    if (!top) return out;
    for (const Folder& f : folders_)
        if (f.account == top->account && f.path.mid(0, top->path.size()) == top->path)
            out.append(&f);
    return out;
}

const Mailbox::Message* Mailbox::message(const QString& id) const {
    const auto it = messages_.find(id.toLongLong());
    return it == messages_.end() ? nullptr : &it->second;
}

QStringList Mailbox::messagesIn(const QString& folderId) const {
    QStringList out;
    const auto keys = byFolder_.constFind(folderId);
    if (keys == byFolder_.constEnd()) return out;
    out.reserve(qsizetype(keys->size()));
    for (qint64 key : *keys)
        out.append(QString::number(key));
    return out;
}

qsizetype Mailbox::countIn(const QString& folderId) const {
    const auto keys = byFolder_.constFind(folderId);
    return keys == byFolder_.constEnd() ? 0 : qsizetype(keys->size());
}

void Mailbox::forEachIn(const QString& folderId,
                        const std::function<bool(const Message&)>& visit) const {
    const auto keys = byFolder_.constFind(folderId);
    if (keys == byFolder_.constEnd()) return;
    auto at = messages_.end();
    for (const qint64 key : *keys) {
        if (at != messages_.end() && ++at != messages_.end() && at->first == key) {
            if (!visit(at->second)) return;
            continue;
        }
        at = messages_.find(key);
        if (at != messages_.end() && !visit(at->second)) return;
    }
}

QString Mailbox::folderDir(const Folder& f) const {
    QString dir = root_ + u'/' + accounts_[f.account].dir;
    if (!f.dirName.isEmpty()) dir += u'/' + f.dirName;
    return dir;
}

QString Mailbox::filePath(const QString& id) const {
    const Message* m = message(id);
    if (!m) return {};
    return folderDir(*folder(m->folderId)) + u'/' + m->subdir + u'/' + m->fileName;
}

bool Mailbox::addCategory(const QString& id, const QString& category) {
    Message* m = find(id);
    const QString clean = Tables::cleanField(category);
    if (!m || clean.isEmpty() || m->facts.categories.contains(clean)) return false;
    m->facts.categories.append(clean);
    touch(*m);
    return true;
}

bool Mailbox::removeCategory(const QString& id, const QString& category) {
    Message* m = find(id);
    if (!m || m->facts.categories.removeAll(category) == 0) return false;
    touch(*m);
    return true;
}

bool Mailbox::renameFile(Message& m, const QString& folderId, const QString& fileName) {
    const QString target = folderDir(*folder(folderId)) + QStringLiteral("/cur/") + fileName;
    if (!Files::renameNoReplace(filePath(m.id), target)) return false;
    if (m.folderId != folderId) {
        const qint64 key = m.id.toLongLong();
        byFolder_[m.folderId].erase(key);
        byFolder_[folderId].insert(key);
        idsChanged_ = true;
    }
    m.folderId = folderId;
    m.fileName = fileName;
    m.subdir = QStringLiteral("cur");
    return true;
}

Mailbox::Message* Mailbox::find(const QString& id) {
    return const_cast<Message*>(std::as_const(*this).message(id));
}

void Mailbox::touch(const Message& m) {
    unsavedFacts_.insert(m.id.toLongLong());
}

bool Mailbox::setFlag(const QString& id, QChar flag, bool on) {
    Message* m = find(id);
    if (!m) return false;
    const QString name =
        Maildir::join(m->base, Maildir::withFlag(Maildir::split(m->fileName).flags, flag, on));
    return name == m->fileName || renameFile(*m, m->folderId, name);
}

bool Mailbox::setRead(const QString& id, bool read) {
    return setFlag(id, u'S', read);
}

bool Mailbox::setFlagged(const QString& id, bool flagged) {
    if (!setFlag(id, u'F', flagged)) return false;
    Message* m = find(id);
    m->facts.flagStatus = flagged ? 1 : 0;
    touch(*m);
    return true;
}

bool Mailbox::move(const QString& id, const QString& folderId) {
    Message* m = find(id);
    const Folder* target = folder(folderId);
    if (!m || !target) return false;
    if (m->folderId == folderId) return true;
    const bool fromTrash = folder(m->folderId)->path == QStringList{kDeleted};
    const bool toTrash = target->path == QStringList{kDeleted};
    const QString from = m->folderId;
    if (!renameFile(*m, folderId, Maildir::join(m->base, Maildir::split(m->fileName).flags)))
        return false;
    if (toTrash && !fromTrash) m->facts.origin = from;
    if (fromTrash && !toTrash) m->facts.origin.clear();
    touch(*m);
    return true;
}

bool Mailbox::remove(const QString& id) {
    const auto it = messages_.find(id.toLongLong());
    if (it == messages_.end() || !QFile::remove(filePath(id))) return false;
    byFolder_[it->second.folderId].erase(it->first);
    unsavedFacts_.erase(it->first);
    messages_.erase(it);
    idsChanged_ = factsRewrite_ = true;
    return true;
}

MailboxTables::Ids Mailbox::idTable() const {
    MailboxTables::Ids ids;
    ids.next = next_;
    for (const Folder& f : folders_)
        ids.folders.append({f.id.toLongLong(), accounts_[f.account].dir, f.dirName});
    for (const auto& [key, m] : messages_)
        ids.messages.append({key, m.folderId.toLongLong(), m.base});
    return ids;
}

bool Mailbox::save() {
    // The id table first: a crash between the two writes must never lose an id handed out.
    if (idsChanged_) {
        if (!Files::writeAtomic(root_ + kIds, MailboxTables::serialize(idTable()))) return false;
        idsChanged_ = false;
    }
    if (!factsRewrite_ && !factsAppended_ && unsavedFacts_.empty()) return true;
    QByteArray facts;
    for (const auto& [key, m] : messages_)
        facts += MailboxTables::factsRow(key, m.facts);
    if (!Files::writeAtomic(root_ + kFacts, facts)) return false;
    factsRewrite_ = factsAppended_ = false;
    unsavedFacts_.clear();
    return true;
}

bool Mailbox::appendChanges() {
    if (idsChanged_ || factsRewrite_) return save();
    if (unsavedFacts_.empty()) return true;
    QByteArray rows;
    for (qint64 key : unsavedFacts_)
        rows += MailboxTables::factsRow(key, messages_.at(key).facts);
    if (!Files::append(root_ + kFacts, rows)) {
        // Part of the rows may be there; only a whole rewrite says for sure what holds.
        factsRewrite_ = true;
        return false;
    }
    factsAppended_ = true;
    unsavedFacts_.clear();
    return true;
}
