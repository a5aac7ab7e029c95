#pragma once
#include <QString>
#include <QStringList>
#include <QTypeInfo>

#include <optional>

// The records of exported messages that the free-space files carry and the gateways to the
// mail client take. Texts in them compare under canonical equivalence (CleanupText.h).
namespace Cleanup {

// The metadata of one exported message.
struct Meta {
    QString path;      // relative path of the message file in its export
    QString outlookID; // the mail client's id of the message
    QString messageID; // may be empty
    QString account;   // as the mail client shows it
    QString folder;    // folder path in the account, names joined by "/"
    QString folderID;
    QStringList categories;
    bool isRead = true;
    qint64 flag = 0;
    QString received; // "yyyy-MM-dd HH:mm:ss", local time, as the engine wrote it
    QString subject;
    bool operator==(const Meta& other) const;
};

// One line of MANIFEST.csv as the free-space side reads it; `bytes` is -1 when the size column
// is not a number.
struct ManifestRow {
    QString path;
    qint64 bytes = 0;
    QString sha;
    QString messageID;
    bool operator==(const ManifestRow& other) const;
};

// The state a ledger row records for a message.
enum class Status { pending, deleted, purged, failed, restored, emptied };
QString statusText(Status status);
std::optional<Status> statusFrom(const QString& text); // exactly the six texts

// One row of the removal ledger.
struct LedgerRow {
    QString batch;
    QString time;
    Status status = Status::pending;
    Meta meta;
    QString sha;
    qint64 bytes = 0;
    bool operator==(const LedgerRow& other) const;
};

// The verdict of comparing a message in the mail client with its exported file.
enum class ContentCheck { match, mismatch, unknown };

// What a removal does to a message: to Deleted Items, or gone for good.
enum class DeleteMode { trash, purge };
QString deleteModeText(DeleteMode mode);                       // "trash", "purge"
std::optional<DeleteMode> deleteModeFrom(const QString& text); // exactly those two

// Messages a removal keeps: unread ones, flagged ones, those younger than minAgeDays (0 or
// less: no age rule).
struct Filters {
    bool excludeUnread = true;
    bool excludeFlagged = true;
    qint64 minAgeDays = 30;
    bool operator==(const Filters&) const = default;
};

} // namespace Cleanup

// Plain values of Qt's implicitly shared texts: lists of them grow by moving bytes.
Q_DECLARE_TYPEINFO(Cleanup::Meta, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Cleanup::ManifestRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Cleanup::LedgerRow, Q_RELOCATABLE_TYPE);
