/*
 * Wraps the in-memory client so that its state outlives the process. Each operation first goes
 * through enter, which counts the call and may end the process there. Operations that change
 * messages then hand them to the base class one at a time and call handled after each, which saves
 * the state before it compares the count with the chosen point of death. Questions that change
 * nothing go to the base class whole.
 */
#include "tests/freespace/harness/PersistentMailClient.h"

#include "freespace/CleanupFields.h"
#include "tests/freespace/harness/KillSwitch.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace crash {

PersistentMailClient::PersistentMailClient(QString stateFile) : stateFile_(std::move(stateFile)) {
    QFile file(stateFile_);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonObject state = QJsonDocument::fromJson(file.readAll()).object();
    // Without a stored number, or with a file that does not parse, nextId keeps the value it
    // already has and no message is loaded.
    nextId = state.value("nextId").toInt(nextId);
    for (const QJsonValue& value : state.value("messages").toArray()) {
        const QJsonObject m = value.toObject();
        const std::optional<Cleanup::Meta> meta =
            Cleanup::metaFrom(m.value("meta").toVariant().toStringList());
        // An entry whose fields no longer form a valid Meta is left out; the others are still
        // loaded.
        if (!meta) continue;
        messages.insert(meta->outlookID,
                        {*meta, QByteArray::fromBase64(m.value("content").toString().toLatin1()),
                         m.value("trashed").toBool()});
    }
}

bool PersistentMailClient::save() const {
    QJsonArray list;
    for (const Message& m : messages)
        list.append(QJsonObject{{"meta", QJsonArray::fromStringList(Cleanup::metaFields(m.meta))},
                                {"content", QString::fromLatin1(m.content.toBase64())},
                                {"trashed", m.trashed}});
    const QByteArray text =
        QJsonDocument(QJsonObject{{"nextId", nextId}, {"messages", list}}).toJson();
    // Written beside the old state and then renamed over it, so a process killed at any moment
    // leaves either the old state or the new one, not a mixture.
    const QString temporary = stateFile_ + ".new";
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return false;
    // Closing flushes what QFile still buffers; renaming first could put an incomplete file in
    // place.
    file.close();
    // std::rename replaces an existing target, which QFile::rename refuses to do.
    return std::rename(QFile::encodeName(temporary).constData(),
                       QFile::encodeName(stateFile_).constData()) == 0;
}

int PersistentMailClient::enter(const QString& call) {
    // Counted even while no death is set, so an occurrence is numbered from the construction of
    // this object, not from the moment death was assigned.
    const int n = ++calls_[call];
    if (!death || death->call != call || death->occurrence != n) return -1;
    if (death->after == 0) die();
    // Callers that drop this value can end only on entry, with `after` 0. For the others -1 fits
    // no count, since theirs start at 1.
    return death->after;
}

void PersistentMailClient::handled(int count, int dieAfter) {
    // Must come before the exit: with `after` 2, the second message's change is already in the
    // file when the process ends.
    save();
    if (count == dieAfter) die();
}

QSet<QString> PersistentMailClient::identityMatchesBatch(const QList<Cleanup::Meta>& metas) {
    enter("identityMatchesBatch");
    return FakeMailClient::identityMatchesBatch(metas);
}

void PersistentMailClient::deleteBatch(const QStringList& outlookIDs) {
    const int dieAfter = enter("deleteBatch");
    int count = 0;
    for (const QString& id : outlookIDs) {
        try {
            deleteMessage(id);
        } catch (const std::runtime_error&) {
            // as a mail client that could not move one message: the next one is tried
        }
        // A message that could not be moved counts too, so `after` means messages tried, not
        // messages moved.
        handled(++count, dieAfter);
    }
}

QHash<QString, Cleanup::ContentCheck>
PersistentMailClient::contentCheck(const QList<Cleanup::ContentItem>& items) {
    enter("contentCheck");
    return FakeMailClient::contentCheck(items);
}

std::optional<QSet<QString>> PersistentMailClient::existsBatch(const QStringList& outlookIDs) {
    enter("existsBatch");
    // Tested after enter, so an unanswered question still counts as a call and can still end the
    // process. It is also noted in existsQuestions, where a test can see it was asked.
    if (!answersExistence) {
        existsQuestions.append(outlookIDs);
        return std::nullopt;
    }
    return FakeMailClient::existsBatch(outlookIDs);
}

std::optional<QSet<QString>>
PersistentMailClient::presentIdentities(const QList<Cleanup::LedgerRow>& rows) {
    enter("presentIdentities");
    return FakeMailClient::presentIdentities(rows);
}

QHash<QString, QString>
PersistentMailClient::importMessages(const QList<Cleanup::ImportItem>& items) {
    const int dieAfter = enter("importMessages");
    QHash<QString, QString> out;
    int count = 0;
    for (const Cleanup::ImportItem& item : items) {
        // One item per base call, because handing over the whole list would change every message
        // before the first save.
        out.insert(FakeMailClient::importMessages({item}));
        handled(++count, dieAfter);
    }
    return out;
}

QSet<QString> PersistentMailClient::verifyImported(const QList<Cleanup::VerifyItem>& items) {
    enter("verifyImported");
    return FakeMailClient::verifyImported(items);
}

QHash<QString, QString> PersistentMailClient::moveBack(const QList<Cleanup::LedgerRow>& rows) {
    const int dieAfter = enter("moveBack");
    QHash<QString, QString> out;
    int count = 0;
    for (const Cleanup::LedgerRow& row : rows) {
        out.insert(FakeMailClient::moveBack({row}));
        handled(++count, dieAfter);
    }
    return out;
}

std::optional<QSet<QString>> PersistentMailClient::purgeBatch(const QList<Cleanup::Meta>& metas) {
    const int dieAfter = enter("purgeBatch");
    QSet<QString> out;
    int count = 0;
    for (const Cleanup::Meta& meta : metas) {
        // No answer for one message counts as nothing purged, and the loop goes on; this override
        // therefore returns a set in every case, empty if need be.
        out.unite(FakeMailClient::purgeBatch({meta}).value_or(QSet<QString>()));
        handled(++count, dieAfter);
    }
    return out;
}

} // namespace crash
