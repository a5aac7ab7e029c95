#pragma once
#include "standin/Mailbox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the clean-* modes share: the request rows of spec.tsv, the answer rows of out.tsv, and
// how a message of the mailbox is compared with what the request says of it.
namespace CleanRequest {

// The mode's arguments: spec.tsv, out.tsv, then the mode's own.
struct Files {
    QString spec;
    QString out;
    QStringList rest;
};

// The rows of spec.tsv (split at line feeds only, empty lines skipped); none when the arguments
// or the file are missing, or the file is larger than any request (never read then).
std::optional<QList<QStringList>> rows(const QStringList& arguments, Files* files);

// Writes the answer rows (key, TAB, fields) to out.tsv, readable by the user only.
bool writeOut(const QString& path, const QList<QStringList>& rows);

// Runs a clean-* mode: refuses as every mode does when the client cannot be driven, reads the
// request, lets `answer` turn it into result rows, writes them and answers "OK".
QString serve(const QStringList& arguments,
              const std::function<QList<QStringList>(const QList<QStringList>& request,
                                                     const QStringList& rest)>& answer);

// The field at `i`, "" when the row is shorter.
inline QString field(const QStringList& row, qsizetype i) {
    return row.value(i);
}

// A message id as the mail client writes it: decimal digits.
bool isMessageId(const QString& id);
// The first field of every request row: the ids a mode that takes ids first is asked about.
QStringList idsOf(const QList<QStringList>& request);
// True when the message lies in its account's Deleted Items.
bool inTrash(const Mailbox& box, const Mailbox::Message& m);
// "yyyy-MM-dd HH:mm:ss" in local time, as the engine writes received times.
QString receivedText(const Mailbox::Message& m);

// True when every given part of the identity (an empty one is not given) is the message's.
struct Identity {
    QString messageID;
    QString subject;
    QString received;
};
bool matches(const Mailbox& box, const Mailbox::Message& m, const Identity& given);

} // namespace CleanRequest
