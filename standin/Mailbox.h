#pragma once
#include "foundation/FileLock.h"
#include "standin/MailboxTables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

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
        QString base;     // Maildir unique name
        QString fileName; // current file name, flags included
        QString subdir;   // "cur" or "new"
        MailboxTables::Facts facts;
        bool read() const;
        bool flagged() const;
    };

    static inline const QString kSent = QStringLiteral("Sent Items");
    static inline const QString kDeleted = QStringLiteral("Deleted Items");
    // The name under which the mail client shows the local folders.
    static inline const QString kLocalAccount = QStringLiteral("Pe acest Mac");
    static QString accountFileName() { return QStringLiteral("dovane-account.tsv"); }

    explicit Mailbox(const QString& root);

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

    // Rewrites the tables that changed since they were last written, folding appended facts
    // rows into a whole table. False when a write failed.
    bool save();
    // Appends the facts of the messages changed since the last write to the facts table, one
    // write however many; the same as save() when ids changed or the table must be rewritten
    // anyway. False when the write failed: those changes are then left to the next save().
    bool appendChanges();

private:
    void loadAccounts();
    void loadFolders(const MailboxTables::Ids& ids);
    void loadMessages(const MailboxTables::Ids& ids, const MailboxTables::FactsTable& facts);
    QString newId();
    Message* find(const QString& id);
    void touch(const Message& m);
    bool setFlag(const QString& id, QChar flag, bool on);
    bool renameFile(Message& m, const QString& folderId, const QString& fileName);
    MailboxTables::Ids idTable() const;

    QString root_;
    std::unique_ptr<FileLock> lock_;
    qint64 next_ = 1;
    QList<Account> accounts_;
    QList<Folder> folders_;
    QHash<QString, qsizetype> folderIndex_;
    std::map<qint64, Message> messages_;
    QHash<QString, std::set<qint64>> byFolder_; // message keys by folder id

    bool idsChanged_ = false;       // ids.tsv no longer says what the mailbox holds
    bool factsRewrite_ = false;     // messages.tsv must be written whole before it is appended to
    bool factsAppended_ = false;    // messages.tsv holds rows replaced by later ones
    std::set<qint64> unsavedFacts_; // messages whose facts changed since the last write
};
