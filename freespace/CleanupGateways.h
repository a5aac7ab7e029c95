#pragma once
#include "freespace/CleanupRecords.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// The three ways the free-space side reaches the mail client. Every call blocks its (background)
// thread until the answer is complete. Answers that mean "could not tell" are spelled out per
// call: the callers decide nothing on them.
namespace Cleanup {

// Thrown by a removal to stop a batch at once (the crash tests do); other failures of one
// message are ignored by the batch.
struct Crash : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a message moved to Deleted Items is now.
enum class Whereabouts {
    inDeletedItems, // still there: not deleted for good
    gone,           // deleted for good (or emptied with Deleted Items)
    elsewhere,      // back in a folder, or no longer the same message
};

struct ContentItem {
    Meta meta;
    QString root; // the export folder, ending in "/": the exported copy is meta.path beneath it
};

class OutlookGateway {
public:
    virtual ~OutlookGateway() = default;

    // True when the mail client still holds the message.
    virtual bool exists(const QString& outlookID) = 0;
    // True when the message under meta.outlookID is still the one meta describes.
    virtual bool identityMatches(const Meta& meta) = 0;
    // Removes one message as the gateway's delete mode says; may throw.
    virtual void deleteMessage(const QString& outlookID) = 0;
    // The ids of the messages whose identity matches. Default: identityMatches for each.
    virtual QSet<QString> identityMatchesBatch(const QList<Meta>& metas);
    // Removes the messages. Default: deleteMessage for each, going on after a failure and
    // stopping only on Crash.
    virtual void deleteBatch(const QStringList& outlookIDs);
    // One verdict per asked message, keyed by its id; a missing entry counts as unknown.
    virtual QHash<QString, ContentCheck> contentCheck(const QList<ContentItem>& items) = 0;
    // The ids still held; none when the mail client could not answer for every id.
    // Default: exists for each, never none.
    virtual std::optional<QSet<QString>> existsBatch(const QStringList& outlookIDs);
    // How many existsBatch calls may run at once, each on a thread of its own. Default: one,
    // on the caller's thread.
    virtual int existsAtOnce() const { return 1; }
    // Where each message that was moved to Deleted Items is now, changing nothing (what settles
    // a purge cut short); keyed by id. None when the mail client could not tell for every
    // message. Default: none.
    virtual std::optional<QHash<QString, Whereabouts>> whereRemoved(const QList<Meta>& metas);
};

struct ImportItem {
    LedgerRow row;
    QString emlPath;
};

struct VerifyItem {
    QString newID;
    Meta meta;
};

class RestoreGateway {
public:
    virtual ~RestoreGateway() = default;

    // The identities of the rows' messages that the mail client already holds in their folders;
    // none when it did not answer for every row asked about (an import would then risk a copy
    // of a message that is already back).
    virtual std::optional<QSet<QString>> presentIdentities(const QList<LedgerRow>& rows) = 0;
    // Imports each file into its row's folder: meta.path -> the new id, for those imported.
    virtual QHash<QString, QString> importMessages(const QList<ImportItem>& items) = 0;
    // The new ids whose message the mail client confirms.
    virtual QSet<QString> verifyImported(const QList<VerifyItem>& items) = 0;
    // Moves each row's message back from Deleted Items: outlookID -> "moved", "unknown" or
    // another word for "not moved".
    virtual QHash<QString, QString> moveBack(const QList<LedgerRow>& rows) = 0;
};

class PurgeGateway {
public:
    virtual ~PurgeGateway() = default;

    // Deletes the messages for good: the ids purged; none when nothing is known.
    virtual std::optional<QSet<QString>> purgeBatch(const QList<Meta>& metas) = 0;
};

} // namespace Cleanup
