#include "standin/CleanModes.h"

#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "standin/CleanFolders.h"
#include "standin/CleanRequest.h"
#include "standin/Faults.h"
#include "standin/MailboxRoot.h"
#include "standin/Maildir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <optional>

using CleanRequest::field;
using CleanRequest::inTrash;
using CleanRequest::isMessageId;
using CleanRequest::matches;
using CleanRequest::serve;

namespace {

const QString newFolder = QStringLiteral("new-folder");
const QString kReceivedPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

using Needed = bool (*)(const Mailbox& box, const QStringList& row);

// Folders the rows go back to, made where missing for the rows that `needed` says will go
// there. Made folders are seen by the next mailbox opened.
QList<CleanFolders::Place> prepareFolders(const QList<QStringList>& request, int folderField,
                                          Needed needed, const QStringList& ids) {
    const auto opened = Mailbox::openFor(mailboxRoot(), ids);
    const Mailbox& box = *opened;
    QList<CleanFolders::Place> places;
    for (const QStringList& row : request)
        places.append(CleanFolders::locate(box, field(row, folderField),
                                           field(row, folderField + 1), field(row, folderField + 2),
                                           needed(box, row)));
    return places;
}

const Mailbox::Message* trashed(const Mailbox& box, const QString& id) {
    const Mailbox::Message* m = isMessageId(id) ? box.message(id) : nullptr;
    return m && inTrash(box, *m) ? m : nullptr;
}

QString folderOf(const Mailbox& box, const QStringList& row, int folderField) {
    return CleanFolders::locate(box, field(row, folderField), field(row, folderField + 1),
                                field(row, folderField + 2), false)
        .folderId;
}

QStringList moveBackRow(Mailbox& box, const QStringList& row, const CleanFolders::Place& place) {
    const QString id = field(row, 0);
    const Mailbox::Message* m = trashed(box, id);
    if (!m) return {id, QStringLiteral("gone")};
    if (!matches(box, *m, {field(row, 1), field(row, 2), field(row, 3)}))
        return {id, QStringLiteral("changed")};
    if (!place.error.isEmpty()) return {id, place.error};
    const QString target = folderOf(box, row, 4);
    if (target.isEmpty() || !box.move(id, target)) return {id, QStringLiteral("failed")};
    return place.created ? QStringList{id, QStringLiteral("moved"), newFolder}
                         : QStringList{id, QStringLiteral("moved")};
}

// Only a regular file named ".eml", never a link, a folder or a device.
bool importable(const QString& path) {
    const QFileInfo info(path);
    return info.isAbsolute() && path.endsWith(QLatin1String(".eml")) && !info.isSymLink() &&
           info.isFile();
}

// Delivers a copy of the file into the folder's Maildir; its unique name, or empty on failure.
// The file's time is the received time the message had (when given), which the mailbox takes
// as the new message's own.
QString deliver(const Mailbox& box, const QString& folderId, const QString& eml, bool read,
                bool flagged, const QString& received) {
    const QString dir = box.folderDir(*box.folder(folderId));
    const QString base = QStringLiteral("%1.R%2.restored")
                             .arg(QDateTime::currentSecsSinceEpoch())
                             .arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString temp = dir + QStringLiteral("/tmp/") + base;
    if (!QFile::copy(eml, temp)) return {};
    if (const QDateTime when = QLocale::c().toDateTime(received, kReceivedPattern);
        when.isValid()) {
        QFile file(temp);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(when, QFileDevice::FileModificationTime);
    }
    QString flags;
    if (read) flags += u'S';
    if (flagged) flags += u'F';
    if (!::Files::renameNoReplace(temp,
                                  dir + QStringLiteral("/cur/") + Maildir::join(base, flags))) {
        QFile::remove(temp);
        return {};
    }
    return base;
}

QString idOfBase(const Mailbox& box, const QString& folderId, const QString& base) {
    for (const QString& id : box.messagesIn(folderId))
        if (box.message(id)->base == base) return id;
    return {};
}

// The refusal of a request row, or nothing when its file may be imported.
std::optional<QString> refusal(const QStringList& row, const CleanFolders::Place& place) {
    if (place.error == u"no-account") return QStringLiteral("9004");
    if (!importable(field(row, 0))) return QStringLiteral("bad-file");
    if (!place.error.isEmpty()) return place.error;
    return std::nullopt;
}

} // namespace

QString cleanMoveBackMode(const QStringList& arguments) {
    return serve(arguments, [](const QList<QStringList>& request, const QStringList&) {
        const QList<CleanFolders::Place> places = prepareFolders(
            request, 4,
            [](const Mailbox& b, const QStringList& row) {
                return trashed(b, field(row, 0)) != nullptr;
            },
            CleanRequest::idsOf(request));
        const auto box = Mailbox::openFor(mailboxRoot(), CleanRequest::idsOf(request));
        QList<QStringList> out;
        for (qsizetype i = 0; i < request.size(); ++i) {
            faultStep();
            out.append(moveBackRow(*box, request[i], places[i]));
            box->record();
        }
        box->save();
        return out;
    });
}

QString cleanRestoreMode(const QStringList& arguments) {
    return serve(arguments, [](const QList<QStringList>& request, const QStringList&) {
        const QList<CleanFolders::Place> places = prepareFolders(
            request, 1,
            [](const Mailbox&, const QStringList& row) { return importable(field(row, 0)); }, {});
        QList<QStringList> out(request.size());
        QList<std::pair<QString, QString>> delivered(request.size()); // folder id, unique name
        {
            const Mailbox box(mailboxRoot());
            for (qsizetype i = 0; i < request.size(); ++i) {
                const QStringList& row = request[i];
                if (const auto word = refusal(row, places[i])) {
                    out[i] = {field(row, 0), QStringLiteral("ERR"), *word};
                    continue;
                }
                faultStep();
                const QString folderId = folderOf(box, row, 1);
                const QString base =
                    folderId.isEmpty()
                        ? QString()
                        : deliver(box, folderId, field(row, 0), field(row, 4) == u"1",
                                  Tables::readInt(field(row, 5)) == 1, field(row, 7));
                if (base.isEmpty())
                    out[i] = {field(row, 0), QStringLiteral("ERR"), QStringLiteral("failed")};
                else
                    delivered[i] = {folderId, base};
            }
        }
        // A mailbox opened now gives the delivered files their ids.
        Mailbox box(mailboxRoot());
        for (qsizetype i = 0; i < request.size(); ++i) {
            if (!out[i].isEmpty()) continue;
            const QStringList& row = request[i];
            const QString id = idOfBase(box, delivered[i].first, delivered[i].second);
            if (id.isEmpty()) {
                out[i] = {field(row, 0), QStringLiteral("ERR"), QStringLiteral("failed")};
                continue;
            }
            for (const QString& category : field(row, 6).split(QChar(31), Qt::SkipEmptyParts))
                box.addCategory(id, category);
            out[i] = {field(row, 0), id};
            if (places[i].created) out[i].append(newFolder);
        }
        box.save();
        return out;
    });
}
