#include "standin/CleanModes.h"

#include "standin/CleanFolders.h"
#include "standin/CleanRequest.h"
#include "standin/Faults.h"
#include "standin/FolderIdentities.h"
#include "standin/MailboxLookup.h"
#include "standin/MailboxRoot.h"
#include "standin/MessageHeaders.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using CleanRequest::field;
using CleanRequest::idsOf;
using CleanRequest::inTrash;
using CleanRequest::isMessageId;
using CleanRequest::matches;
using CleanRequest::serve;

namespace {

QString checkWord(const Mailbox& box, const QStringList& row) {
    const QString id = field(row, 0);
    if (!isMessageId(id)) return QStringLiteral("unknown");
    const Mailbox::Message* m = box.message(id);
    if (!m || inTrash(box, *m)) return QStringLiteral("missing");
    if (!matches(box, *m, {field(row, 1), field(row, 2), field(row, 3)}))
        return QStringLiteral("changed");
    const QString folderId = field(row, 6);
    const QString folderName = field(row, 7);
    const Mailbox::Folder* f = box.folder(m->folderId);
    if (!folderId.isEmpty() && m->folderId != folderId && f->name() != folderName)
        return QStringLiteral("changed");
    if (field(row, 4) == u"1" && !m->read()) return QStringLiteral("unread");
    if (field(row, 5) == u"1" && m->facts.flagStatus == 1) return QStringLiteral("flagged");
    return QStringLiteral("ok");
}

// The key of a presence row: the Message-ID as given, else "fp:" received "|" subject.
QString identityKey(const QStringList& row) {
    if (!field(row, 3).isEmpty()) return field(row, 3);
    return QStringLiteral("fp:") + field(row, 5) + u'|' + field(row, 4);
}

// Where a presence row's folder is: by id, else by path in the account; empty when it is not.
QString rowFolder(const Mailbox& box, const QStringList& row) {
    return CleanFolders::locate(box, field(row, 0), field(row, 1), field(row, 2), false).folderId;
}

// Whether the row's folder holds its message: by Message-ID, or for a message without one by
// received time and subject among the folder's messages without one.
bool holds(const Mailbox& box, FolderIdentities& identities, const QStringList& row) {
    const QString wanted = MessageHeaders::bareId(field(row, 3));
    const QString received = field(row, 5);
    if (wanted.isEmpty() && received.isEmpty()) return false;
    const QString folderId = rowFolder(box, row);
    if (folderId.isEmpty()) return false;
    if (!wanted.isEmpty()) return identities.holds(folderId, wanted);
    const QSet<QString>& withoutID = identities.withoutID(folderId);
    if (withoutID.isEmpty()) return false;
    const QStringList ids = box.messagesIn(folderId);
    return std::any_of(ids.begin(), ids.end(), [&](const QString& id) {
        const Mailbox::Message& m = *box.message(id);
        return withoutID.contains(m.base) && matches(box, m, {{}, field(row, 4), received});
    });
}

// The folders that rows without a Message-ID ask about: their messages are opened for their
// received times; the other rows are answered from the folders' files.
QStringList fingerprintFolders(const QList<QStringList>& request) {
    const auto wanted = [](const QStringList& row) {
        return MessageHeaders::bareId(field(row, 3)).isEmpty() && !field(row, 5).isEmpty();
    };
    if (std::none_of(request.begin(), request.end(), wanted)) return {};
    const auto box = Mailbox::openFor(mailboxRoot(), {});
    QStringList folders;
    for (const QStringList& row : request)
        if (const QString id = rowFolder(*box, row); wanted(row) && !id.isEmpty())
            folders.append(id);
    return folders;
}

// Rows that only ask whether messages still exist: the id and nothing else given.
bool onlyExistence(const QList<QStringList>& request) {
    return std::all_of(request.begin(), request.end(), [](const QStringList& row) {
        for (qsizetype i = 1; i < row.size(); ++i)
            if (!row[i].isEmpty()) return false;
        return true;
    });
}

// The existence answers from the few messages asked about, when they tell without opening the
// whole mailbox.
std::optional<QList<QStringList>> existenceWords(const QList<QStringList>& request) {
    QStringList ids;
    for (const QStringList& row : request)
        if (isMessageId(field(row, 0))) ids.append(field(row, 0));
    const auto places = MailboxLookup::places(mailboxRoot(), ids);
    if (!places) return std::nullopt;
    QList<QStringList> out;
    for (const QStringList& row : request) {
        faultStep();
        const QString id = field(row, 0);
        const auto place = places->value(id, MailboxLookup::Place::none);
        out.append({id, !isMessageId(id)                        ? QStringLiteral("unknown")
                        : place == MailboxLookup::Place::folder ? QStringLiteral("ok")
                                                                : QStringLiteral("missing")});
    }
    return out;
}

} // namespace

QString cleanCheckMode(const QStringList& arguments) {
    return serve(arguments, [](const QList<QStringList>& request, const QStringList&) {
        if (onlyExistence(request))
            if (auto words = existenceWords(request)) return *words;
        const auto box = Mailbox::openFor(mailboxRoot(), idsOf(request));
        QList<QStringList> out;
        for (const QStringList& row : request) {
            faultStep();
            out.append({field(row, 0), checkWord(*box, row)});
        }
        return out;
    });
}

QString cleanIdentMode(const QStringList& arguments) {
    return serve(arguments, [](const QList<QStringList>& request, const QStringList&) {
        const auto box = Mailbox::openFor(mailboxRoot(), {}, fingerprintFolders(request));
        FolderIdentities identities(*box);
        const auto answer = [&](const QStringList& row) {
            return QStringList{identityKey(row), holds(*box, identities, row)
                                                     ? QStringLiteral("1")
                                                     : QStringLiteral("0")};
        };
        QList<QStringList> out;
        for (const QStringList& row : request) {
            faultStep();
            out.append(answer(row));
        }
        // Answers before the damage was found may have trusted it: from the files now.
        if (identities.foundDamage())
            std::transform(request.begin(), request.end(), out.begin(), answer);
        return out;
    });
}

QString cleanContentMode(const QStringList& arguments) {
    return serve(arguments, [](const QList<QStringList>& request, const QStringList&) {
        const auto box = Mailbox::openFor(mailboxRoot(), idsOf(request));
        QList<QStringList> out;
        for (const QStringList& row : request) {
            faultStep();
            const QString id = field(row, 0);
            const QString target = field(row, 1);
            const Mailbox::Message* m = isMessageId(id) ? box->message(id) : nullptr;
            QString word = QStringLiteral("missing");
            if (m) {
                // Only a new file named as asked: never over something that is there.
                const bool fits = QFileInfo(target).isAbsolute() &&
                                  target.endsWith(QLatin1String(".eml")) &&
                                  !QFileInfo(target).exists() && !QFileInfo(target).isSymLink();
                word = fits && QFile::copy(box->filePath(id), target) ? QStringLiteral("ok")
                                                                      : QStringLiteral("failed");
                if (word == u"ok")
                    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
            }
            out.append({id, word});
        }
        return out;
    });
}
