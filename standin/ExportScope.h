#pragma once
#include "standin/Mailbox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What an export or an estimate covers: the export list the program writes (export.tsv), the
// year range of the command line, and the messages they select in the mailbox.
namespace ExportScope {

// "first:last" years, 0 for an open side; "0:0" takes every message, undated ones included.
struct YearRange {
    int from = 0;
    int to = 0;

    static std::optional<YearRange> parse(const QString& text);
    bool all() const { return from == 0 && to == 0; }
    bool contains(qint64 received) const;
};

// The year a message was received, in local time; none for a message without a date.
std::optional<int> yearOf(qint64 received);

// export.tsv: "E" lines (fid, kind, rel, expected count) for an export by folder; "A" lines
// (account) and "C" lines (category) for an export by label.
struct List {
    QStringList folders;
    QStringList accounts;
    QStringList categories;
};
std::optional<List> readList(const QString& path);

// One message file an export writes.
struct Item {
    QString messageId;
    QString folderId; // the mail folder the message lies in
    QStringList dir;  // folder names below the staging root
    QString label;    // what the progress shows while it is saved
};

// By folder: the messages of each listed folder inside the range, folder by folder, each
// below the account's name and the folder's path.
QList<Item> byFolder(const Mailbox& box, const List& list, const YearRange& range);
// By label: the messages inside the range of the listed accounts that carry any listed
// category, folder by folder, each once below the account's name and its own folder's path, as
// an export by folder places it; the label only chooses which messages.
QList<Item> byCategory(const Mailbox& box, const List& list, const YearRange& range);

// A name usable as one folder name: no "/", no control character, never "." or "..", never
// hidden.
QString component(const QString& name);

} // namespace ExportScope
