#pragma once
#include "foundation/FileLock.h"
#include "standin/LargeArray.h"
#include "standin/MailboxJournal.h"
#include "standin/MailboxTables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// The mail client's mailbox as the stand-in engine sees it: one Maildir++ tree per account
// under the mailbox root, the id table and the per-message facts beside them. Opening it learns
// folders and messages that appeared since the last look (new ids; the received time fixed
// from the file's time) and forgets those that are gone. The object holds the mailbox lock
// until it is destroyed, so two engines never rewrite the tables at once. It knows what changed
// since the tables were last written, so writing costs what changed, not the mailbox's size.
class Mailbox {
public:
    struct Account {
        QString dir;  // directory name under the root
        QString name; // as the mail client shows it
        QString type; // "imap", "exchange", "local", ...
        QString server;
    };
    struct Folder {
        QString id;
        int account = 0;  // index into accounts()
        QString dirName;  // Maildir++ directory name, "" for the Inbox
        QStringList path; // names from the top of the account
        QString parentId; // "" for a top folder
        QString name() const { return path.back(); }
        QString pathText() const { return path.join(u'/'); }
        int roleRank() const; // 1 Inbox, 2 Sent Items, 3 Drafts/Outbox, 4 Deleted/Junk, 9 other
    };
    struct Message {
        QString id;
        QString folderId;
        QString base; // Maildir unique name
        // The flag letters after ":2," in the file name, the same text shared by every message
        // with those flags; `info` false when the name has no ":2," part.
        QString flags;
        bool info = false;
        bool inNew = false; // in the Maildir's "new", else its "cur"
        MailboxTables::Facts facts;
        QString fileName() const; // current file name, flags included
        bool read() const;
        bool flagged() const;
    };

    static inline const QString kSent = QStringLiteral("Sent Items");
    static inline const QString kDeleted = QStringLiteral("Deleted Items");
    // The name under which the mail client shows the local folders.
    static inline const QString kLocalAccount = QStringLiteral("Pe acest Mac");
    static QString accountFileName() { return QStringLiteral("dovane-account.tsv"); }

    explicit Mailbox(const QString& root);
    ~Mailbox();

    // The mailbox as far as the messages `ids` need it: every account and folder, and those
    // messages alone, found through the id index and the change journal and their files by
    // name, so the cost follows the ids, not the mailbox. When the tables, the journal or the
    // folders on disk are not as a whole opening would leave them (a folder or message it would
    // learn, a file not where the table puts it), the whole mailbox, with the same answers.
    // messagesIn() and the like know only the messages opened. With `folderIds`, every message
    // of those folders is opened too: messagesIn() then knows all of theirs.
    static std::unique_ptr<Mailbox> openFor(const QString& root, const QStringList& ids,
                                            const QStringList& folderIds = {});

    // The accounts under a root as opening it finds them, in name order: every Maildir whose
    // directory and account names are usable, the first of two with one name.
    static QList<Account> listAccounts(const QString& root);
    // Whether a directory of an account is one of its folders ("" is the Inbox).
    static bool isFolderDir(const QString& accountPath, const QString& dirName);

    const QString& root() const { return root_; }
    const QList<Account>& accounts() const { return accounts_; }
    // Every folder, account by account, the Inbox first and parents before their subfolders.
    const QList<Folder>& folders() const { return folders_; }
    const Folder* folder(const QString& id) const;
    const Folder* topFolder(int account, const QString& name) const;
    // The folder and all folders below it, in folders() order.
    QList<const Folder*> subtree(const QString& id) const;

    const Message* message(const QString& id) const;
    // Ids of the folder's messages, oldest id first.
    QStringList messagesIn(const QString& folderId) const;
    qsizetype countIn(const QString& folderId) const;
    // Calls `visit` with each of the folder's messages, oldest id first, while it answers true.
    // Messages of a folder mostly have neighbouring ids, so this mostly steps to the next one.
    void forEachIn(const QString& folderId, const std::function<bool(const Message&)>& visit) const;
    QString filePath(const QString& id) const;
    QString folderDir(const Folder& f) const;

    // Changes. Each answers false when the id is unknown or the file could not be renamed.
    bool addCategory(const QString& id, const QString& category);    // false when already there
    bool removeCategory(const QString& id, const QString& category); // false when absent
    bool setRead(const QString& id, bool read);
    bool setFlagged(const QString& id, bool flagged);
    // Moves within the tree by rename; into Deleted Items the origin folder is kept.
    bool move(const QString& id, const QString& folderId);
    bool remove(const QString& id);
    // Takes in a message file made in the folder's tmp (`temp`, named `base`) as a new message of
    // the folder with `flags` and `facts`: its id, place and facts go to the change journal
    // before the file moves into cur, so they are never lost. The new id, or empty when the
    // folder is unknown or the journal or the move failed (the file then stays where it is).
    QString deliver(const QString& folderId, const QString& temp, const QString& base,
                    const QString& flags, MailboxTables::Facts facts);

    // Appends the changes since the last record() or save() to the change journal, at once but
    // unsynchronised: a run that dies keeps them. False when the append failed.
    bool record();
    // Rewrites the tables that changed since they were last written, folding appended facts
    // rows and the change journal into whole tables. A mailbox opened for a few messages
    // records its changes instead and brings the journal to the disk, folding it into the tables
    // once it has grown past its bound. False when a write failed.
    bool save();
    // Appends the facts of the messages changed since the last write to the facts table, one
    // write however many; the same as save() when ids changed or the table must be rewritten
    // anyway. False when the write failed: those changes are then left to the next save().
    bool appendChanges();

private:
    struct OnlyLock {};
    Mailbox(const QString& root, OnlyLock);
    // Opens the messages `ids` and those of the folders `folderIds` alone; false when only the
    // whole mailbox can tell.
    bool loadPart(const QStringList& ids, const QStringList& folderIds);
    // Whether the folder's cur and new hold the files of its opened messages and no other.
    bool holdsOnlyOpened(const Folder& folder) const;
    void loadAccounts();
    void loadFolders(const MailboxTables::Ids& ids);
    // Lists the accounts' folder directories and gives each its id from `known` (account
    // directory, line feed, folder directory), else a new one when `mayAdd`: how many were
    // known, or -1 when a folder has no id and may not be given one.
    qsizetype placeFolders(const QHash<QString, qint64>& known, bool mayAdd);
    void indexSlots();
    void loadMessages(const MailboxTables::Ids& ids, const QByteArray& factsText);
    void loadFacts(const QByteArray& factsText, const std::vector<char>& known);
    QString newId();
    // The slot of a message still in the mailbox, or -1.
    qsizetype slotOf(qint64 key) const;
    Message* find(const QString& id);
    void touch(const Message& m);
    bool setFlag(const QString& id, QChar flag, bool on);
    // Brings an opened message's facts row into line with its file and its place: false when
    // they already were.
    bool alignFacts(Message& m) const;
    bool renameFile(Message& m, const QString& folderId, const QString& fileName);
    bool moveIntoTrash(Message& m, const QString& trashId);
    // The change journal's lines: a message's place, and its facts.
    static QByteArray placeLine(qint64 key, const QString& folderId, const QString& base);
    static QByteArray factsLine(qint64 key, const MailboxTables::Facts& facts);
    QString pathOf(const Message& m) const;
    // The flags text equal to `flags` that messages share (a mailbox has few distinct ones).
    QString sharedFlags(QStringView flags);
    // The folder's slots, in id order.
    const std::vector<qsizetype>& slotsIn(const QString& folderId) const;
    MailboxTables::Ids idTable() const;

    QString root_;
    std::unique_ptr<FileLock> lock_;
    qint64 next_ = 1;
    QList<Account> accounts_;
    QList<Folder> folders_;
    QHash<QString, qsizetype> folderIndex_;
    QList<QString> flagTexts_;
    // Messages in slots by ascending id, held in three arrays of one size: a lookup is a binary
    // search and a large mailbox costs a few allocations, not several per message. A removed
    // message keeps its slot with folder -1, so a removal never shifts the others.
    std::vector<qint64> keys_;
    std::vector<Message, LargeArrayAllocator<Message>> messages_;
    std::vector<int> folderOf_; // index into folders_, -1 once removed
    // Each folder's slots (by folder index). A move appends to the target's list and marks both
    // lists untidy; the next question about a folder sorts its list and drops slots that left.
    mutable std::vector<std::vector<qsizetype>> byFolder_;
    mutable std::vector<char> untidy_;

    bool idsChanged_ = false;       // ids.tsv no longer says what the mailbox holds
    bool factsRewrite_ = false;     // messages.tsv must be written whole before it is appended to
    bool factsAppended_ = false;    // messages.tsv holds rows replaced by later ones
    std::set<qint64> unsavedFacts_; // messages whose facts changed since the last write

    bool partial_ = false;           // opened for a few messages
    std::set<qint64> unsavedPlaces_; // messages moved, made or removed since the last record
    qint64 recordedNext_ = 0;        // the next id as the tables and the journal know it
    bool journalOnDisk_ = false;     // the journal holds lines the tables do not
    std::unique_ptr<MailboxJournal::Writer> journal_;
};
