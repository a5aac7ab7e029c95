#include "standin/CleanModes.h"

#include "base/TemporaryNames.h"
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

#include <optional>

using CleanRequest::field;
using CleanRequest::inTrash;
using CleanRequest::isMessageId;
using CleanRequest::matches;
using CleanRequest::serve;

namespace {

const QString newFolder = QStringLiteral("new-folder");
const QString kErr = QStringLiteral("ERR");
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
    crashPoint(QStringLiteral("crash-in-moveback")); // moved, not yet written down
    return place.created ? QStringList{id, QStringLiteral("moved"), newFolder}
                         : QStringList{id, QStringLiteral("moved")};
}

// Only a regular file named ".eml", never a link, a folder or a device.
bool importable(const QString& path) {
    const QFileInfo info(path);
    return info.isAbsolute() && path.endsWith(QLatin1String(".eml")) && !info.isSymLink() &&
           info.isFile();
}

// What imports (below) killed before moving their file into cur left in the folder's tmp.
void sweepImports(const QString& folderDir) {
    TemporaryNames::sweep(QFile::encodeName(folderDir + QStringLiteral("/tmp")).toStdString(),
                          TemporaryNames::isOfImport);
}

// Imports a copy of the row's file into the folder as a new message with the row's flags,
// categories and received time (the copy's own time when none is given), which the mailbox
// keeps before the file shows: its id, or empty on failure.
QString importRow(Mailbox& box, const QString& folderId, const QStringList& row) {
    const QString dir = box.folderDir(*box.folder(folderId));
    const QString base =
        QString::fromStdString(TemporaryNames::ofImport(QDateTime::currentSecsSinceEpoch()));
    if (base.isEmpty()) return {};
    const QString temp = dir + QStringLiteral("/tmp/") + base;
    if (!QFile::copy(field(row, 0), temp)) return {};
    // The file's time too, as the delivery time a mail tool reads.
    const QDateTime when = QLocale::c().toDateTime(field(row, 7), kReceivedPattern);
    if (QFile file(temp); when.isValid() && file.open(QIODevice::ReadWrite))
        file.setFileTime(when, QFileDevice::FileModificationTime);
    const bool read = field(row, 4) == u"1", flagged = Tables::readInt(field(row, 5)) == 1;
    MailboxTables::Facts facts;
    facts.received = when.isValid() ? when.toSecsSinceEpoch()
                                    : QFileInfo(temp).lastModified().toSecsSinceEpoch();
    facts.flagStatus = flagged ? 1 : 0;
    for (const QString& category : field(row, 6).split(QChar(31), Qt::SkipEmptyParts))
        MailboxTables::addCategory(facts, category);
    QString flags;
    if (read) flags += u'S';
    if (flagged) flags += u'F';
    const QString id = box.deliver(folderId, temp, base, flags, std::move(facts));
    if (id.isEmpty()) QFile::remove(temp);
    return id;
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
        // No message is asked about: the imported ones are added as they come.
        const auto box = Mailbox::openFor(mailboxRoot(), {});
        QSet<QString> swept;
        QList<QStringList> out;
        for (qsizetype i = 0; i < request.size(); ++i) {
            const QStringList& row = request[i];
            if (const auto word = refusal(row, places[i])) {
                out.append({field(row, 0), kErr, *word});
                continue;
            }
            faultStep();
            const QString folderId = folderOf(*box, row, 1);
            if (!folderId.isEmpty() && !swept.contains(folderId)) {
                sweepImports(box->folderDir(*box->folder(folderId)));
                swept.insert(folderId);
            }
            const QString id = folderId.isEmpty() ? QString() : importRow(*box, folderId, row);
            if (id.isEmpty())
                out.append({field(row, 0), kErr, QStringLiteral("failed")});
            else if (places[i].created)
                out.append({field(row, 0), id, newFolder});
            else
                out.append({field(row, 0), id});
        }
        // Ids the mailbox could not keep are no answer: the program asks again which messages
        // are back before it imports any of them twice.
        if (!box->save())
            for (QStringList& row : out)
                if (row[1] != kErr) row = QStringList{row[0], kErr, QStringLiteral("failed")};
        return out;
    });
}
