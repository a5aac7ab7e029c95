/*
 * Holds a mailbox in memory and keeps three things in step: the message files, the two tables
 * beside them and a change journal. Opening takes the lock, lays the journal over the id table,
 * then loads accounts, folders and messages in that order. Changes look a message up by id, rename
 * or delete its file where needed, and only then adjust the slot arrays and mark what is unsaved.
 * Moves into Deleted Items and deliveries differ: they write the journal before touching the file.
 * The marks decide what record(), save() and appendChanges() write, and are cleared only once that
 * write has succeeded.
 */
#include "standin/Mailbox.h"

#include "foundation/Files.h"
#include "foundation/Tables.h"
#include "standin/Faults.h"
#include "standin/Maildir.h"
#include "standin/quick/ChangeJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Both names start with a slash because they are appended directly to the root path.
const QString kIds = QStringLiteral("/ids.tsv");
const QString kFacts = QStringLiteral("/messages.tsv");

// The tables' lock, and with it what a write of a table killed before its rename left beside
// it: only while the lock is held is no other writer at work.
std::unique_ptr<FileLock> lockTables(const QString& root) {
    auto lock = std::make_unique<FileLock>(root + kIds);
    if (lock->held())
        for (const QString& table : {kIds, kFacts})
            Files::removeTemporaries(root + table);
    return lock;
}

} // namespace

// Only a top folder has a role: "Drafts" ranks 3, but a "Drafts" below another folder has a path
// of two names and ranks 9.
int Mailbox::Folder::roleRank() const {
    if (path.size() != 1) return 9;
    static const QHash<QString, int> ranks{
        {Maildir::kInbox, 1},          {kSent, 2},    {QStringLiteral("Drafts"), 3},
        {QStringLiteral("Outbox"), 3}, {kDeleted, 4}, {QStringLiteral("Junk Email"), 4}};
    return ranks.value(path.front(), 9);
}

QString Mailbox::Message::fileName() const {
    // As on disk: the flags in the order the name has them.
    return info ? base + QStringLiteral(":2,") + flags : base;
}
bool Mailbox::Message::read() const {
    return info && flags.contains(u'S');
}
bool Mailbox::Message::flagged() const {
    return info && flags.contains(u'F');
}

// Qt strings share their buffer when copied, so returning the stored text lets every message
// flagged "S" hold one allocation. The list is searched linearly, which stays cheap because it
// stops growing at 64 texts.
QString Mailbox::sharedFlags(QStringView flags) {
    for (const QString& text : std::as_const(flagTexts_))
        if (text == flags) return text;
    // Odd names could make many: past a few, each keeps its own.
    if (flagTexts_.size() >= 64) return flags.toString();
    flagTexts_.append(flags.toString());
    return flagTexts_.back();
}

// root_ is declared before lock_, so it is already absolute when lockTables() uses it. The journal
// is read only under the lock, and next_ is set before anything is loaded because newId() counts
// on from it.
Mailbox::Mailbox(const QString& root) : root_(QDir(root).absolutePath()), lock_(lockTables(root_)) {
    const ChangeJournal::Contents journal = MailboxJournal::read(root_);
    MailboxTables::Ids ids = MailboxTables::parseIds(Files::read(root_ + kIds).value_or(""));
    MailboxJournal::apply(journal, ids);
    next_ = ids.next;
    loadAccounts();
    loadFolders(ids);
    loadMessages(ids, MailboxJournal::withFacts(Files::read(root_ + kFacts).value_or(""), journal));
    // Ids handed out now, or rows for folders and messages that are gone.
    idsChanged_ = idsChanged_ || next_ != ids.next;
    recordedNext_ = next_;
    journalOnDisk_ = QFile::exists(MailboxJournal::path(root_));
    journal_ = std::make_unique<MailboxJournal::Writer>(root_, journal.wholeBytes);
}

// Takes the lock and loads nothing; openFor() hands the object out only when loadPart() answers
// true.
Mailbox::Mailbox(const QString& root, OnlyLock)
    : root_(QDir(root).absolutePath()), lock_(lockTables(root_)) {}

// Changes still marked unsaved are dropped here, so callers save first. journal_ is declared after
// lock_ and is therefore destroyed before it, while the lock is still held.
Mailbox::~Mailbox() = default;

std::unique_ptr<Mailbox> Mailbox::openFor(const QString& root, const QStringList& ids,
                                          const QStringList& folderIds) {
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<Mailbox> box(new Mailbox(root, OnlyLock{}));
    if (box->loadPart(ids, folderIds)) return box;
    box.reset(); // gives up the lock the whole opening takes
    return std::make_unique<Mailbox>(root);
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

// Paths are compared name by name, not as text: "Work" takes in "Work/2024" but not "Workshop".
// The folder itself matches too, and an unknown id gives an empty list.
QList<const Mailbox::Folder*> Mailbox::subtree(const QString& id) const {
    QList<const Folder*> out;
    const Folder* top = folder(id);
    if (!top) return out;
    for (const Folder& f : folders_)
        if (f.account == top->account && f.path.mid(0, top->path.size()) == top->path)
            out.append(&f);
    return out;
}

// The binary search needs keys_ strictly ascending. With keys 3, 5, 9, key 5 gives slot 1, while 6
// lands on 9 and gives -1. A removed message is still found in keys_, so its folder has to be
// checked as well.
qsizetype Mailbox::slotOf(qint64 key) const {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (at == keys_.end() || *at != key) return -1;
    const qsizetype slot = at - keys_.begin();
    return folderOf_[size_t(slot)] < 0 ? -1 : slot;
}

// The pointer leads into messages_, which deliver() may reallocate, so it must not be kept across
// a delivery.
const Mailbox::Message* Mailbox::message(const QString& id) const {
    const qsizetype slot = slotOf(id.toLongLong());
    return slot < 0 ? nullptr : &messages_[size_t(slot)];
}

// Tidies a list only when it is asked for, so a run of moves does not sort after each one. Say
// slot 4 leaves a folder listing 2, 4, 7 and comes back before anyone asks: the list is then 2, 4,
// 7, 4. Sorting and dropping repeats restores 2, 4, 7, and the folder it visited drops 4 because
// folderOf_ no longer points there.
const std::vector<qsizetype>& Mailbox::slotsIn(const QString& folderId) const {
    static const std::vector<qsizetype> none;
    const auto at = folderIndex_.constFind(folderId);
    if (at == folderIndex_.constEnd()) return none;
    const int index = int(*at);
    std::vector<qsizetype>& inFolder = byFolder_[size_t(index)];
    if (untidy_[size_t(index)]) {
        std::sort(inFolder.begin(), inFolder.end());
        inFolder.erase(std::unique(inFolder.begin(), inFolder.end()), inFolder.end());
        std::erase_if(inFolder, [&](qsizetype s) { return folderOf_[size_t(s)] != index; });
        untidy_[size_t(index)] = 0;
    }
    return inFolder;
}

// The ids are copies, so a caller can move or remove messages while walking them.
QStringList Mailbox::messagesIn(const QString& folderId) const {
    QStringList out;
    const std::vector<qsizetype>& inFolder = slotsIn(folderId);
    out.reserve(qsizetype(inFolder.size()));
    for (const qsizetype slot : inFolder)
        out.append(messages_[size_t(slot)].id);
    return out;
}

qsizetype Mailbox::countIn(const QString& folderId) const {
    return qsizetype(slotsIn(folderId).size());
}

// Walks the live slot list, so `visit` must not deliver messages, move them into this folder or
// ask for its list again after a change: each can alter the vectors under the loop. Use
// messagesIn() for that.
void Mailbox::forEachIn(const QString& folderId,
                        const std::function<bool(const Message&)>& visit) const {
    for (const qsizetype slot : slotsIn(folderId))
        if (!visit(messages_[size_t(slot)])) return;
}

// The Inbox has an empty dirName: its directory is the account's own.
QString Mailbox::folderDir(const Folder& f) const {
    QString dir = root_ + u'/' + accounts_[f.account].dir;
    if (!f.dirName.isEmpty()) dir += u'/' + f.dirName;
    return dir;
}

QString Mailbox::filePath(const QString& id) const {
    const Message* m = message(id);
    return m ? pathOf(*m) : QString();
}

// The message's folderId must name a loaded folder, as the lookup is dereferenced directly.
QString Mailbox::pathOf(const Message& m) const {
    return folderDir(*folder(m.folderId)) +
           (m.inNew ? QStringLiteral("/new/") : QStringLiteral("/cur/")) + m.fileName();
}

bool Mailbox::addCategory(const QString& id, const QString& category) {
    Message* m = find(id);
    if (!m || !MailboxTables::addCategory(m->facts, category)) return false;
    touch(*m);
    return true;
}

bool Mailbox::removeCategory(const QString& id, const QString& category) {
    Message* m = find(id);
    if (!m || m->facts.categories.removeAll(category) == 0) return false;
    touch(*m);
    return true;
}

// The file is renamed first, so a failure leaves the arrays as they were. The target is in "cur"
// even for a message that was in "new". `m` must be an element of messages_, because its slot is
// worked out from its address.
bool Mailbox::renameFile(Message& m, const QString& folderId, const QString& fileName) {
    const QString target = folderDir(*folder(folderId)) + QStringLiteral("/cur/") + fileName;
    if (!Files::renameNoReplace(filePath(m.id), target)) return false;
    if (m.folderId != folderId) {
        const size_t slot = size_t(&m - messages_.data());
        const int from = folderOf_[slot];
        const int to = int(folderIndex_.value(folderId));
        std::vector<qsizetype>& into = byFolder_[size_t(to)];
        // Appending keeps the order unless a higher slot is last: 5 after 2, 4 is fine, 5 after 2,
        // 7 is not. A slot returning to a list that still names it needs no test here, since
        // leaving already marked that list untidy.
        if (!into.empty() && into.back() > qsizetype(slot)) untidy_[size_t(to)] = 1;
        into.push_back(qsizetype(slot));
        untidy_[size_t(from)] = 1; // its list still names the slot
        folderOf_[slot] = to;
        // Only a change of folder reaches the id table; it stores the base name without flags, so
        // a flag change leaves it valid.
        idsChanged_ = true;
        unsavedPlaces_.insert(keys_[slot]);
    }
    m.folderId = folderId;
    m.flags = sharedFlags(Maildir::split(fileName).flags);
    m.info = true;
    m.inNew = false;
    return true;
}

Mailbox::Message* Mailbox::find(const QString& id) {
    return const_cast<Message*>(std::as_const(*this).message(id));
}

// Being a set, it yields one facts row per message however often that message changes before the
// next write.
void Mailbox::touch(const Message& m) {
    unsavedFacts_.insert(m.id.toLongLong());
}

// When the name would not change there is nothing to rename, and the answer is still true.
bool Mailbox::setFlag(const QString& id, QChar flag, bool on) {
    Message* m = find(id);
    if (!m) return false;
    const QString name = Maildir::join(m->base, Maildir::withFlag(m->flags, flag, on));
    return name == m->fileName() || renameFile(*m, m->folderId, name);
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

// Only the top folder "Deleted Items" counts as the trash. A move from it into one of its own
// subfolders therefore clears the origin, and a move from such a subfolder into it records the
// subfolder as origin.
bool Mailbox::move(const QString& id, const QString& folderId) {
    Message* m = find(id);
    const Folder* target = folder(folderId);
    if (!m || !target) return false;
    if (m->folderId == folderId) return true;
    const bool fromTrash = folder(m->folderId)->path == QStringList{kDeleted};
    const bool toTrash = target->path == QStringList{kDeleted};
    if (toTrash && !fromTrash) return moveIntoTrash(*m, folderId);
    if (!renameFile(*m, folderId, Maildir::join(m->base, m->flags))) return false;
    if (fromTrash && !toTrash) m->facts.origin.clear();
    touch(*m);
    return true;
}

// Written down before the rename: a run that dies between the two leaves the journal naming
// Deleted Items, with the origin, for a file still where it was, which the next opening finds
// there as it was. A rename first would lose where the message came from.
bool Mailbox::moveIntoTrash(Message& m, const QString& trashId) {
    const QString name = Maildir::join(m.base, m.flags);
    // A name clash is caught before anything is journaled. record() then writes out the pending
    // changes, so the lines below follow them in the journal and no older change of this message
    // is still waiting.
    if (QFileInfo::exists(folderDir(*folder(trashId)) + QStringLiteral("/cur/") + name) ||
        !record())
        return false;
    const qint64 key = m.id.toLongLong();
    const MailboxTables::Facts before = m.facts;
    // Must come before the rename, which overwrites folderId with the trash's id.
    m.facts.origin = m.folderId;
    if (!journal_->append(placeLine(key, trashId, m.base) + factsLine(key, m.facts))) {
        m.facts = before;
        return false;
    }
    // These facts went straight to the journal and are not in unsavedFacts_, so the flags are what
    // make a later save() write them into the table.
    journalOnDisk_ = factsRewrite_ = true;
    crashPoint(QStringLiteral("crash-in-move"));
    if (!renameFile(m, trashId, name)) {
        m.facts = before;
        // Put back; should this fail too, the next opening still finds the file where it is.
        journal_->append(placeLine(key, m.folderId, m.base) + factsLine(key, before));
        return false;
    }
    unsavedPlaces_.erase(key); // the journal has it already
    return true;
}

// As a move into Deleted Items: the journal first, so a run that dies before the rename leaves
// an id whose file the next opening does not find (and forgets), never a file without its facts.
QString Mailbox::deliver(const QString& folderId, const QString& temp, const QString& base,
                         const QString& flags, MailboxTables::Facts facts) {
    const auto at = folderIndex_.constFind(folderId);
    if (at == folderIndex_.constEnd() || !record()) return {};
    const qint64 key = next_++; // never given again, even when the delivery fails
    // The counter goes in the same append as the message: for key 41 the lines are "next" 42, the
    // place and the facts. If the append fails, recordedNext_ stays behind next_ and the next
    // record() writes the counter again.
    if (!journal_->append("next\t" + QByteArray::number(next_) + '\n' +
                          placeLine(key, folderId, base) + factsLine(key, facts)))
        return {};
    recordedNext_ = next_;
    journalOnDisk_ = true;
    crashPoint(QStringLiteral("crash-in-import"));
    const QString name = Maildir::join(base, flags);
    if (!Files::renameNoReplace(temp, folderDir(folders_[*at]) + QStringLiteral("/cur/") + name)) {
        // Cancels the place line written above, as no file arrived for this id.
        journal_->append(QByteArray::fromStdString(ChangeJournal::goneLine(key)));
        return {};
    }
    const QString id = QString::number(key);
    keys_.push_back(key); // above every id handed out before, so the slots stay in id order
    messages_.push_back({id, folderId, base, sharedFlags(Maildir::split(name).flags), true, false,
                         std::move(facts)});
    // The new slot is the highest, so the folder's list stays sorted and needs no untidy mark.
    folderOf_.push_back(int(*at));
    byFolder_[size_t(*at)].push_back(qsizetype(keys_.size() - 1));
    return id;
}

// The file goes first; if it cannot be deleted, the message stays known. The slot remains as an
// empty entry, so the other slots keep their numbers.
bool Mailbox::remove(const QString& id) {
    const qsizetype slot = slotOf(id.toLongLong());
    if (slot < 0 || !QFile::remove(pathOf(messages_[size_t(slot)]))) return false;
    untidy_[size_t(folderOf_[size_t(slot)])] = 1;
    folderOf_[size_t(slot)] = -1;
    messages_[size_t(slot)] = {};
    // record() and appendChanges() index messages_ by slotOf(), which is -1 for a removed message,
    // so its key must not stay in this set.
    unsavedFacts_.erase(keys_[size_t(slot)]);
    unsavedPlaces_.insert(keys_[size_t(slot)]);
    idsChanged_ = factsRewrite_ = true;
    return true;
}

MailboxTables::Ids Mailbox::idTable() const {
    MailboxTables::Ids ids;
    ids.next = next_;
    for (const Folder& f : folders_)
        ids.folders.append({f.id.toLongLong(), accounts_[f.account].dir, f.dirName});
    ids.messages.reserve(qsizetype(keys_.size()));
    for (size_t slot = 0; slot < keys_.size(); ++slot)
        if (folderOf_[slot] >= 0)
            ids.messages.append(
                {keys_[slot], messages_[slot].folderId.toLongLong(), messages_[slot].base});
    return ids;
}

QByteArray Mailbox::placeLine(qint64 key, const QString& folderId, const QString& base) {
    return QByteArray::fromStdString(
        ChangeJournal::placeLine(key, folderId.toStdString(), base.toStdString()));
}

QByteArray Mailbox::factsLine(qint64 key, const MailboxTables::Facts& facts) {
    const QByteArray row = MailboxTables::factsRow(key, facts);
    return QByteArray::fromStdString(
        ChangeJournal::factsLine(std::string_view(row.constData(), size_t(row.size()))));
}

// Gathers everything pending into one append and clears the marks only after it succeeds, so a
// failed call can be repeated. A key whose slot is marked removed gets a gone line instead of a
// place.
bool Mailbox::record() {
    QByteArray lines;
    if (next_ != recordedNext_) lines += "next\t" + QByteArray::number(next_) + '\n';
    for (const qint64 key : unsavedPlaces_) {
        const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        const size_t slot = size_t(at - keys_.begin());
        if (at != keys_.end() && *at == key && folderOf_[slot] >= 0)
            lines += placeLine(key, messages_[slot].folderId, messages_[slot].base);
        else
            lines += QByteArray::fromStdString(ChangeJournal::goneLine(key));
    }
    for (const qint64 key : unsavedFacts_)
        lines += factsLine(key, messages_[size_t(slotOf(key))].facts);
    if (!journal_->append(lines)) return false;
    recordedNext_ = next_;
    unsavedPlaces_.clear();
    if (!lines.isEmpty()) {
        journalOnDisk_ = true;
        // The journal holds them now; a whole save writes the facts table whole.
        factsRewrite_ = factsRewrite_ || !unsavedFacts_.empty();
        unsavedFacts_.clear();
    }
    return true;
}

bool Mailbox::save() {
    if (partial_) {
        if (!record() || !journal_->sync()) return false;
        // Up to and including this size the synced journal is enough and the tables stay
        // untouched, which keeps a small change cheap in a large mailbox.
        if (journal_->size() <= ChangeJournal::kFoldBytes) return true;
        journal_.reset();
        journal_ = std::make_unique<MailboxJournal::Writer>(root_, 0);
        return MailboxJournal::fold(root_);
    }
    // The journal's lines are in what this opening holds: the tables take them whole.
    if (journalOnDisk_) idsChanged_ = factsRewrite_ = true;
    // The id table first: a crash between the two writes must never lose an id handed out.
    if (idsChanged_) {
        if (!Files::writeAtomic(root_ + kIds, MailboxTables::serialize(idTable()))) return false;
        idsChanged_ = false;
    }
    // factsAppended_ alone forces a rewrite, because the table then holds superseded rows that
    // only a whole write drops.
    if (factsRewrite_ || factsAppended_ || !unsavedFacts_.empty()) {
        QByteArray facts;
        for (size_t slot = 0; slot < keys_.size(); ++slot)
            if (folderOf_[slot] >= 0)
                facts += MailboxTables::factsRow(keys_[slot], messages_[slot].facts);
        if (!Files::writeAtomic(root_ + kFacts, facts)) return false;
        factsRewrite_ = factsAppended_ = false;
        unsavedFacts_.clear();
    }
    unsavedPlaces_.clear();
    recordedNext_ = next_;
    if (!journalOnDisk_) return true;
    // Reached only after both tables are written: until then the journal is the only place some
    // changes are stored. A removal that fails because the file is already absent counts as
    // success.
    journal_ = std::make_unique<MailboxJournal::Writer>(root_, 0);
    if (!QFile::remove(MailboxJournal::path(root_)) && QFile::exists(MailboxJournal::path(root_)))
        return false;
    journalOnDisk_ = false;
    return true;
}

// Takes the cheap path only when nothing but facts changed: 500 newly labeled messages cost 500
// rows in one append, whatever the mailbox's size. An existing journal rules this out, since its
// lines must first be folded into the tables by save().
bool Mailbox::appendChanges() {
    if (idsChanged_ || factsRewrite_ || partial_ || journalOnDisk_) return save();
    if (unsavedFacts_.empty()) return true;
    QByteArray rows;
    for (qint64 key : unsavedFacts_)
        rows += MailboxTables::factsRow(key, messages_[size_t(slotOf(key))].facts);
    if (!Files::append(root_ + kFacts, rows)) {
        // Part of the rows may be there; only a whole rewrite says for sure what holds.
        factsRewrite_ = true;
        return false;
    }
    // The older rows of these messages are still in the table, so the next save() has to fold
    // them.
    factsAppended_ = true;
    unsavedFacts_.clear();
    return true;
}
