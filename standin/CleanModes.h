#pragma once
#include <QString>
#include <QStringList>

// The free-space side's modes. Each takes spec.tsv and out.tsv (clean-delete also "trash" or
// "purge"), answers "OK" once out.tsv holds one row per request row it could read, keyed as
// below, and refuses like every mode when the mail client cannot be driven.

// Rows: id, Message-ID, subject, received, keep-unread, keep-flagged, folder id, folder name
// (empty fields are not given). Key id: "ok", "missing" (gone or in Deleted Items), "changed",
// "unread", "flagged" (kept by the filters) or "unknown" (not an id).
QString cleanCheckMode(const QStringList& arguments);
// Rows: folder id, folder path, account, Message-ID, subject, received. Key the Message-ID as
// given, or "fp:" received "|" subject for a row without one: "1" when the folder holds that
// message (one without a Message-ID of that received time and subject), else "0".
QString cleanIdentMode(const QStringList& arguments);
// Rows: id, path of a new .eml file. Key id: "ok" once the message is copied there, "missing",
// "failed".
QString cleanContentMode(const QStringList& arguments);
// Rows: id. Key id: "deleted" (to Deleted Items) or "purged", "missing", "failed".
QString cleanDeleteMode(const QStringList& arguments);
// Rows: id, Message-ID, subject, received. Key id: "purged", "missing", "not-deleted" (not in
// Deleted Items), "changed", "failed". With "ask" nothing is removed and "deleted" stands for
// "purged": the message is still in Deleted Items.
QString cleanPurgeMode(const QStringList& arguments);
// Rows: id, Message-ID, subject, received, folder id, folder path, account. Key id: "moved"
// (with "new-folder" when the folder had to be made again), "gone" (not in Deleted Items),
// "changed", "no-account", "failed".
QString cleanMoveBackMode(const QStringList& arguments);
// Rows: .eml path, folder id, folder path, account, read "1"/"0", flag, categories joined by
// the unit separator, received (kept as the new message's). Key the path: the new id (with
// "new-folder" when the folder had to be made), or "ERR" TAB "9004" (no such account), "bad-file"
// (not a regular .eml file), "bad-folder", "failed".
QString cleanRestoreMode(const QStringList& arguments);
