/*
 * Carries a request from a file of tab-separated rows through a caller's function to an answer
 * file. serve() fixes the order: the client gate, rows(), the caller's function, then writeOut(),
 * and the first step that fails decides the ERR line. The other helpers are for such functions:
 * they check ids and tell whether a mailbox message is still the one a row describes.
 */
#include "standin/CleanRequest.h"

#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/ClientGate.h"
#include "standin/Faults.h"
#include "standin/MailboxRoot.h"
#include "standin/MessageHeaders.h"
#include "standin/quick/QuickFiles.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

namespace CleanRequest {
// Nullopt means the request could not be read; a text without usable rows gives an empty list, and
// serve() then still calls its function.
std::optional<QList<QStringList>> rows(const QStringList& arguments, Files* files) {
    if (arguments.size() < 2 || arguments[0].isEmpty() || arguments[1].isEmpty())
        return std::nullopt;
    *files = {arguments[0], arguments[1], arguments.mid(2)};
    // The leading :: is needed: inside this namespace plain Files is the argument struct.
    const ::Files::Contents bytes = ::Files::readStored(files->spec, QuickFiles::kMaxRequestBytes);
    if (bytes.status != ::Files::Contents::Status::ok) return std::nullopt;
    const auto text = Tables::strictUtf8(bytes.bytes);
    if (!text) return std::nullopt;
    QList<QStringList> out;
    // Only a line feed ends a row: the request's free text never holds one.
    for (const QString& line : text->split(u'\n'))
        if (const auto row = Tables::splitRow(line); row && !line.isEmpty()) out.append(*row);
    return out;
}

// Fields are joined unescaped, {"12", "gone"} becoming 12, TAB, gone and a line feed, so a field
// must hold neither separator.
bool writeOut(const QString& path, const QList<QStringList>& rows) {
    QByteArray data;
    for (const QStringList& row : rows)
        data += row.join(u'\t').toUtf8() + '\n';
    // Read by the program at once and removed with its folder: it need not reach the disk.
    return ::Files::writeAtomic(path, data, ::Files::Lasting::whileRunning) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString serve(const QStringList& arguments,
              const std::function<QList<QStringList>(const QList<QStringList>&,
                                                     const QStringList&)>& answer) {
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;
    Files files;
    const auto request = rows(arguments, &files);
    if (!request) return QStringLiteral("ERR\tother\tspec");
    const QList<QStringList> rows = answer(*request, files.rest);
    // Everything is done, but the program never hears of it.
    if (faults().number(QStringLiteral("hang-at-answer")) > 0) hangForGood();
    // The function has already run, so this error does not mean the mailbox is unchanged.
    if (!writeOut(files.out, rows)) return QStringLiteral("ERR\tother\twrite");
    return QStringLiteral("OK");
}

bool isMessageId(const QString& id) {
    // Eighteen digits stay below 10^18, which fits a signed 64-bit integer.
    if (id.isEmpty() || id.size() > 18) return false;
    for (const QChar c : id)
        if (c < u'0' || c > u'9') return false;
    return true;
}

QStringList idsOf(const QList<QStringList>& request) {
    QStringList ids;
    for (const QStringList& row : request)
        ids.append(field(row, 0));
    return ids;
}

// The path must be this one name alone, so a message in a subfolder of Deleted Items does not
// count.
bool inTrash(const Mailbox& box, const Mailbox::Message& m) {
    const Mailbox::Folder* f = box.folder(m.folderId);
    return f && f->path == QStringList{Mailbox::kDeleted};
}

QString receivedText(const Mailbox::Message& m) {
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(m.facts.received),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The received time comes from facts in memory; the message file is read only when an id or a
// subject was given.
bool matches(const Mailbox& box, const Mailbox::Message& m, const Identity& given) {
    if (!given.received.isEmpty() && given.received != receivedText(m)) return false;
    if (given.messageID.isEmpty() && given.subject.isEmpty()) return true;
    const MessageHeaders h = MessageHeaders::read(box.filePath(m.id));
    if (!given.messageID.isEmpty() && MessageHeaders::bareId(given.messageID) != h.messageID)
        return false;
    // The request's free text had its separators turned into spaces: compare alike.
    return given.subject.isEmpty() ||
           given.subject.trimmed() == Tables::cleanField(h.subject).trimmed();
}

} // namespace CleanRequest
