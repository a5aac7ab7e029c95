/*
 * Keeps one map of messages and lets the three gateways act on it, so a test can follow a message
 * through deletion, restore and purge. Deleting only sets the trashed flag, moving back clears it,
 * purging removes the entry, and importing adds a copy under a new id. Existence, identity and
 * duplicate checks treat a trashed message as absent. It does no locking itself, so callers on
 * several threads must hold a lock around each call, as SharedMailClient's users do.
 */
#pragma once
// A mail client held in memory that answers the free-space engine's three gateways, for the
// engine-side tests: messages by id with their folder, a Deleted Items flag and their content.
// Every existence question is recorded, and chosen ones can go unanswered.
#include "freespace/CleanupGateways.h"

#include <QFile>
#include <QHash>
#include <QSet>

class FakeMailClient : public Cleanup::OutlookGateway,
                       public Cleanup::RestoreGateway,
                       public Cleanup::PurgeGateway {
public:
    struct Message {
        Cleanup::Meta meta;
        QByteArray content;
        bool trashed = false;
    };

    QHash<QString, Message> messages;    // by id
    Cleanup::Filters filters;            // the keep rules applied again on identity checks
    // Unanswered calls are recorded as well, so the list's size is the number of the current call.
    QList<QStringList> existsQuestions;  // every existsBatch call, in order
    // For example, {2} answers the first call and leaves the second without an answer.
    QSet<int> unansweredExistsQuestions; // 1-based calls that answer nothing
    // The next id for an imported copy. Ids that tests choose should stay clear of 900000 and up,
    // or an import would replace their message.
    int nextId = 900000;

    void add(const Cleanup::Meta& meta, const QByteArray& content = {}) {
        // Adding an id again replaces the message and takes it out of the trash.
        messages.insert(meta.outlookID, {meta, content, false});
    }

    bool exists(const QString& id) override {
        const auto m = messages.constFind(id);
        return m != messages.constEnd() && !m->trashed;
    }
    bool identityMatches(const Cleanup::Meta& meta) override {
        const auto m = messages.constFind(meta.outlookID);
        if (m == messages.constEnd() || m->trashed) return false;
        // The keep rules look at the stored message, not at the caller's meta, so a message that
        // became unread or flagged after planning no longer matches.
        if (filters.excludeUnread && !m->meta.isRead) return false;
        if (filters.excludeFlagged && m->meta.flag == 1) return false;
        return m->meta.messageID == meta.messageID && m->meta.subject == meta.subject &&
               m->meta.received == meta.received;
    }
    void deleteMessage(const QString& id) override {
        // Throws for a trashed message too, so deleting the same id twice fails the second time.
        if (!exists(id)) throw std::runtime_error("no such message");
        // The entry stays in the map because moveBack and purgeBatch need to find it there.
        messages[id].trashed = true;
    }
    QHash<QString, Cleanup::ContentCheck>
    contentCheck(const QList<Cleanup::ContentItem>& items) override {
        QHash<QString, Cleanup::ContentCheck> out;
        for (const Cleanup::ContentItem& item : items) {
            // Root and path are joined without a separator, so one of them has to supply the
            // slash.
            QFile file(item.root + item.meta.path);
            // A message that is absent or trashed, or a file that can't be read, gets no result at
            // all, which callers can tell from a mismatch.
            if (!exists(item.meta.outlookID) || !file.open(QIODevice::ReadOnly)) continue;
            out.insert(item.meta.outlookID, file.readAll() == messages[item.meta.outlookID].content
                                                ? Cleanup::ContentCheck::match
                                                : Cleanup::ContentCheck::mismatch);
        }
        return out;
    }
    std::optional<QSet<QString>> existsBatch(const QStringList& ids) override {
        // Recorded before the check below, which counts this call by the list's size.
        existsQuestions.append(ids);
        if (unansweredExistsQuestions.contains(int(existsQuestions.size()))) return std::nullopt;
        return OutlookGateway::existsBatch(ids);
    }

    std::optional<QHash<QString, Cleanup::Whereabouts>>
    whereRemoved(const QList<Cleanup::Meta>& metas) override {
        QHash<QString, Cleanup::Whereabouts> out;
        for (const Cleanup::Meta& meta : metas) {
            const auto m = messages.constFind(meta.outlookID);
            // Each id asked about gets an answer; "elsewhere" means the message is still there and
            // not trashed.
            out.insert(meta.outlookID, m == messages.constEnd() ? Cleanup::Whereabouts::gone
                                       : m->trashed ? Cleanup::Whereabouts::inDeletedItems
                                                    : Cleanup::Whereabouts::elsewhere);
        }
        return out;
    }

    std::optional<QSet<QString>> presentIdentities(const QList<Cleanup::LedgerRow>& rows) override {
        // The rows only choose which folders to search. The result holds the identities of all
        // live messages in those folders, including ones that no row names.
        QSet<QString> folders, out;
        for (const Cleanup::LedgerRow& row : rows)
            folders.insert(row.meta.folderID);
        for (const Message& m : messages)
            if (!m.trashed && folders.contains(m.meta.folderID)) out.insert(identity(m.meta));
        return out;
    }
    QHash<QString, QString> importMessages(const QList<Cleanup::ImportItem>& items) override {
        QHash<QString, QString> out;
        for (const Cleanup::ImportItem& item : items) {
            QFile file(item.emlPath);
            // An unreadable file is left out of the result and uses up no id.
            if (!file.open(QIODevice::ReadOnly)) continue;
            // The copy takes the ledger row's metadata except for the id, so identity() gives it
            // the same key as the original and presentIdentities can recognize it.
            Cleanup::Meta meta = item.row.meta;
            meta.outlookID = QString::number(nextId++);
            add(meta, file.readAll());
            out.insert(item.row.meta.path, meta.outlookID);
        }
        return out;
    }
    QSet<QString> verifyImported(const QList<Cleanup::VerifyItem>& items) override {
        QSet<QString> out;
        // Looks the copy up by its new id and compares the subject alone.
        for (const Cleanup::VerifyItem& item : items)
            if (exists(item.newID) && messages[item.newID].meta.subject == item.meta.subject)
                out.insert(item.newID);
        return out;
    }
    QHash<QString, QString> moveBack(const QList<Cleanup::LedgerRow>& rows) override {
        QHash<QString, QString> out;
        for (const Cleanup::LedgerRow& row : rows) {
            auto m = messages.find(row.meta.outlookID);
            // "gone" covers both an unknown id and a message that isn't in the trash; only a
            // trashed one is moved.
            const bool trashed = m != messages.end() && m->trashed;
            if (trashed) m->trashed = false;
            out.insert(row.meta.outlookID,
                       trashed ? QStringLiteral("moved") : QStringLiteral("gone"));
        }
        return out;
    }

    std::optional<QSet<QString>> purgeBatch(const QList<Cleanup::Meta>& metas) override {
        QSet<QString> out;
        // For an unknown id, value() gives a default message that isn't trashed, so unknown and
        // live messages are both skipped and only purged ids are returned.
        for (const Cleanup::Meta& meta : metas)
            if (messages.value(meta.outlookID).trashed && messages.remove(meta.outlookID))
                out.insert(meta.outlookID);
        return out;
    }

    // The duplicate key of a message: its Message-ID, else its received time and subject.
    static QString identity(const Cleanup::Meta& m) {
        // Without a Message-ID, received time R and subject S give "fp:R|S".
        return !m.messageID.isEmpty() ? m.messageID : "fp:" + m.received + "|" + m.subject;
    }
};
