/*
 * Carries out the clean-up's questions and actions by sending rows of fields to the engine through
 * CleanExchange::run and reading the answers by key. Ids, times and paths must pass sendable,
 * while descriptive texts go through oneLine. Methods that return an optional use its empty state
 * for "not known", which callers must keep apart from an empty set. The set-returning checks
 * instead leave a doubtful message out. Restoring also adds to the counters newFolders and
 * accountsGone, which are not reset here.
 */
#include "freespace/EngineGateway.h"

#include "engine/CleanExchange.h"
#include "foundation/NormHash.h"
#include "foundation/Tables.h"
#include "freespace/ExportFile.h"
#include "freespace/Restore.h"
#include "freespace/SampleCopies.h"

#include <algorithm>
#include <initializer_list>
#include <thread>

namespace {

using AnswerRows = CleanExchange::Rows;

// Shared by the existence, identity and import checks, which differ in the fields they fill in and
// in how they read the answer.
const QString checkMode = QStringLiteral("clean-check");

// Each question is mostly the start of a small process: one per core keeps the cores busy
// while others start or wait on the disk; more gained nothing measurable on eight cores.
constexpr unsigned kExistsAtOnce = 8;

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Ids, stamps and paths go to the engine unchanged, so one that would split a field or a line
// is refused rather than sent.
bool sendable(std::initializer_list<QString> values) {
    for (const QString& v : values)
        if (!Tables::isClean(v)) return false;
    return true;
}

// The keys whose first field is `word`.
QSet<QString> keysWith(const AnswerRows& rows, const QString& word) {
    QSet<QString> keys;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it->value(0) == word) keys.insert(it.key());
    return keys;
}

} // namespace

QString EngineGateway::oneLine(const QString& text) {
    return Tables::cleanField(text);
}

QString EngineGateway::lastComponent(const QString& path) {
    // Empty parts are skipped, so "Inbox/Work/" gives "Work"; a path without any part, such as
    // "/", comes back unchanged.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? path : parts.back();
}

// One id that cannot be sent, has no answer or is "unknown" makes the whole result unknown, so a
// missing id in a returned set means the engine said "missing".
std::optional<QSet<QString>> EngineGateway::existsBatch(const QStringList& outlookIDs) {
    if (outlookIDs.isEmpty()) return QSet<QString>();
    QList<QStringList> request;
    for (const QString& id : outlookIDs) {
        if (!sendable({id})) return std::nullopt;
        // The fields that hold Message-ID, subject and received time in an identity check stay
        // empty, so no details are sent to compare.
        request.append({id, {}, {}, {}});
    }
    const auto rows = CleanExchange::run(checkMode, request);
    if (!rows || rows->isEmpty()) return std::nullopt;
    QSet<QString> present;
    for (const QString& id : outlookIDs) {
        const auto it = rows->constFind(id);
        if (it == rows->constEnd() || it->isEmpty() || it->front() == QLatin1String("unknown"))
            return std::nullopt;
        // Any word other than "missing" counts as present, even one reporting that something about
        // the message differs.
        if (it->front() != QLatin1String("missing")) present.insert(id);
    }
    return present;
}

int EngineGateway::existsAtOnce() const {
    // hardware_concurrency may return 0 when the number is not known; the clamp turns that into 1,
    // and 16 cores into 8.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, kExistsAtOnce));
}

bool EngineGateway::exists(const QString& outlookID) {
    const auto present = existsBatch({outlookID});
    return !present || present->contains(outlookID); // never gone on doubt
}

// A message missing from the result was refused, could not be sent or got no answer; callers
// cannot tell which.
QSet<QString> EngineGateway::identityMatchesBatch(const QList<Cleanup::Meta>& metas) {
    QList<QStringList> request;
    for (const Cleanup::Meta& m : metas) {
        if (!sendable({m.outlookID, m.received, m.folderID})) continue;
        // The filter flags are read at the time of the call, and only the last part of the folder
        // path is sent beside the folder id.
        request.append({m.outlookID, oneLine(m.messageID), oneLine(m.subject), m.received,
                        flag(filters.excludeUnread), flag(filters.excludeFlagged), m.folderID,
                        oneLine(lastComponent(m.folder))});
    }
    if (request.isEmpty()) return {};
    const auto rows = CleanExchange::run(checkMode, request);
    return rows ? keysWith(*rows, QStringLiteral("ok")) : QSet<QString>();
}

bool EngineGateway::identityMatches(const Cleanup::Meta& meta) {
    return identityMatchesBatch({meta}).contains(meta.outlookID);
}

void EngineGateway::deleteBatch(const QStringList& outlookIDs) {
    QList<QStringList> request;
    // Ids that cannot be sent are skipped while the rest go ahead, and the caller is not told.
    for (const QString& id : outlookIDs)
        if (sendable({id})) request.append({id});
    if (request.isEmpty()) return;
    // The answer is not used: the existence check that follows tells what really left.
    CleanExchange::run(QStringLiteral("clean-delete"), request, {Cleanup::deleteModeText(mode_)});
}

void EngineGateway::deleteMessage(const QString& outlookID) {
    deleteBatch({outlookID});
}

QHash<QString, Cleanup::ContentCheck>
EngineGateway::contentCheck(const QList<Cleanup::ContentItem>& items) {
    QHash<QString, Cleanup::ContentCheck> result;
    // Every item starts as unknown, so each early return still hands back a complete map.
    for (const Cleanup::ContentItem& item : items)
        result.insert(item.meta.outlookID, Cleanup::ContentCheck::unknown);
    if (items.isEmpty()) return result;

    const QString folder = SampleCopies::make();
    if (folder.isEmpty()) return result;
    QList<QStringList> request;
    QList<std::pair<qsizetype, QString>> asked; // item index, the engine's copy
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Copies are named by item index, 0.eml, 1.eml and so on, which keeps them distinct
        // without putting ids into file names.
        const QString copy = folder + QString::number(i) + QStringLiteral(".eml");
        if (!sendable({items[i].meta.outlookID, copy})) continue;
        request.append({items[i].meta.outlookID, copy});
        asked.append({i, copy});
    }
    const auto rows = request.isEmpty()
                          ? std::nullopt
                          : CleanExchange::run(QStringLiteral("clean-content"), request);
    if (rows) {
        for (const auto& [i, copy] : asked) {
            const Cleanup::ContentItem& item = items[i];
            // A missing row reads as an empty word, so it leaves the item unknown just like a
            // refusal.
            if (rows->value(item.meta.outlookID).value(0) != QLatin1String("ok")) continue;
            // Both sides go through the same kind of normalized hash. The exported file is opened
            // relative to its root and hashed from that open descriptor.
            const auto theirs = Reconcile::normHash(copy);
            const std::optional<Beneath::File> file =
                Cleanup::ExportFiles(item.root).open(item.meta.path);
            const auto ours = file ? Reconcile::normHashOpen(file->fd.get()) : std::nullopt;
            // If either hash is missing the item stays unknown. Calling it a mismatch would make
            // judgeSample stop the whole run over a file that could not be read.
            if (theirs && ours)
                result[item.meta.outlookID] = *theirs == *ours ? Cleanup::ContentCheck::match
                                                               : Cleanup::ContentCheck::mismatch;
        }
    }
    // The copies are needed until the hashes are done; this is also reached when the engine gave
    // no answer.
    SampleCopies::remove(folder);
    return result;
}

// Unknown is returned when a request was sent and not answered. Messages that cannot be sent are
// left out, and so are those whose answer is not "purged".
std::optional<QSet<QString>> EngineGateway::purgeBatch(const QList<Cleanup::Meta>& metas) {
    if (metas.isEmpty()) return QSet<QString>();
    QList<QStringList> request;
    for (const Cleanup::Meta& m : metas)
        if (sendable({m.outlookID, m.received}))
            request.append({m.outlookID, oneLine(m.messageID), oneLine(m.subject), m.received});
    if (request.isEmpty()) return QSet<QString>(); // nothing sent, so nothing was purged
    const auto rows = CleanExchange::run(QStringLiteral("clean-purge"), request);
    if (!rows) return std::nullopt;
    return keysWith(*rows, QStringLiteral("purged"));
}

std::optional<QHash<QString, Cleanup::Whereabouts>>
EngineGateway::whereRemoved(const QList<Cleanup::Meta>& metas) {
    QHash<QString, Cleanup::Whereabouts> where;
    if (metas.isEmpty()) return where;
    QList<QStringList> request;
    for (const Cleanup::Meta& m : metas) {
        // Unlike in purgeBatch, one message that cannot be sent spoils the whole answer, because
        // the result must cover every message asked about.
        if (!sendable({m.outlookID, m.received})) return std::nullopt;
        request.append({m.outlookID, oneLine(m.messageID), oneLine(m.subject), m.received});
    }
    // The command and rows match those of purgeBatch; the "ask" argument alone sets this question
    // apart, so dropping it would send a purge request.
    const auto rows =
        CleanExchange::run(QStringLiteral("clean-purge"), request, {QStringLiteral("ask")});
    if (!rows) return std::nullopt;
    for (const Cleanup::Meta& m : metas) {
        const QString word = rows->value(m.outlookID).value(0);
        if (word == u"deleted")
            where.insert(m.outlookID, Cleanup::Whereabouts::inDeletedItems);
        else if (word == u"missing")
            where.insert(m.outlookID, Cleanup::Whereabouts::gone);
        else if (word == u"not-deleted" || word == u"changed")
            where.insert(m.outlookID, Cleanup::Whereabouts::elsewhere);
        else
            return std::nullopt; // no answer, or a failure: nothing is known
    }
    return where;
}

// Rows that cannot be asked about are absent from the set, as are messages the engine does not
// report with "1", so absence alone does not prove that a message is gone.
std::optional<QSet<QString>>
EngineGateway::presentIdentities(const QList<Cleanup::LedgerRow>& rows) {
    QList<QStringList> request;
    QList<std::pair<QString, QString>> asked; // the engine's key, our identity
    for (const Cleanup::LedgerRow& row : rows) {
        const Cleanup::Meta& m = row.meta;
        // Without a Message-ID the message is known by its received time and subject.
        if (!sendable({m.folderID, m.received}) || (m.messageID.isEmpty() && m.received.isEmpty()))
            continue;
        // This must equal the key the engine answers under. Without a Message-ID, received time T
        // and subject Hello give "fp:T|Hello".
        const QString key = m.messageID.isEmpty()
                                ? QStringLiteral("fp:") + m.received + u'|' + oneLine(m.subject)
                                : oneLine(m.messageID);
        request.append({m.folderID, oneLine(m.folder), oneLine(m.account), oneLine(m.messageID),
                        oneLine(m.subject), m.received});
        asked.append({key, Cleanup::identity(m)});
    }
    QSet<QString> present;
    if (request.isEmpty()) return present;
    const auto answer = CleanExchange::run(QStringLiteral("clean-ident"), request);
    if (!answer) return std::nullopt;
    for (const auto& [key, identity] : asked) {
        const auto said = answer->constFind(key);
        // One unanswered key makes the whole result unknown, so a gap is not read as "not
        // present".
        if (said == answer->constEnd()) return std::nullopt;
        if (said->value(0) == QLatin1String("1")) present.insert(identity);
    }
    return present;
}

QHash<QString, QString> EngineGateway::importMessages(const QList<Cleanup::ImportItem>& items) {
    QList<QStringList> request;
    // Pointers into the caller's list, which stays unchanged for the whole call. Skipped items are
    // not here, so no answer is looked up for them.
    QList<const Cleanup::ImportItem*> sent;
    for (const Cleanup::ImportItem& item : items) {
        const Cleanup::Meta& m = item.row.meta;
        if (!sendable({item.emlPath, m.folderID, m.received})) continue;
        QStringList categories;
        for (const QString& c : m.categories)
            categories.append(oneLine(c));
        // Categories are joined with the control character 31, so a comma inside a name does not
        // split it.
        request.append({item.emlPath, m.folderID, oneLine(m.folder), oneLine(m.account),
                        flag(m.isRead), QString::number(m.flag), categories.join(QChar(31)),
                        m.received});
        sent.append(&item);
    }
    // Run even with nothing to import: the engine expects the call.
    const auto rows = CleanExchange::run(QStringLiteral("clean-restore"), request);
    QHash<QString, QString> imported;
    if (!rows) return imported;
    for (const Cleanup::ImportItem* item : sent) {
        const auto it = rows->constFind(item->emlPath);
        if (it == rows->constEnd()) continue;
        // The engine answers by the path of the file sent, but the result is keyed by the
        // message's own path. ERR rows and missing rows leave no entry.
        if (!it->isEmpty() && it->front() != QLatin1String("ERR")) {
            imported.insert(item->row.meta.path, it->front());
            if (it->contains(QStringLiteral("new-folder"))) ++newFolders;
        } else if (it->size() >= 2 && it->at(1) == QLatin1String("9004")) {
            ++accountsGone;
        }
    }
    return imported;
}

QSet<QString> EngineGateway::verifyImported(const QList<Cleanup::VerifyItem>& items) {
    QList<QStringList> request;
    for (const Cleanup::VerifyItem& item : items)
        if (sendable({item.newID}))
            request.append({item.newID, {}, oneLine(item.meta.subject), {}});
    if (request.isEmpty()) return {};
    const auto rows = CleanExchange::run(checkMode, request);
    return rows ? keysWith(*rows, QStringLiteral("ok")) : QSet<QString>();
}

// Returns the first field of each answer as it stands, failures included, so callers must read the
// word; importMessages drops its ERR rows instead. A row that could not be sent has no entry, and
// no answer at all gives an empty map.
QHash<QString, QString> EngineGateway::moveBack(const QList<Cleanup::LedgerRow>& rows) {
    QList<QStringList> request;
    for (const Cleanup::LedgerRow& row : rows) {
        const Cleanup::Meta& m = row.meta;
        if (!sendable({m.outlookID, m.received, m.folderID})) continue;
        request.append({m.outlookID, oneLine(m.messageID), oneLine(m.subject), m.received,
                        m.folderID, oneLine(m.folder), oneLine(m.account)});
    }
    if (request.isEmpty()) return {};
    const auto answer = CleanExchange::run(QStringLiteral("clean-moveback"), request);
    QHash<QString, QString> outcome;
    if (!answer) return outcome;
    for (auto it = answer->begin(); it != answer->end(); ++it) {
        if (it->isEmpty()) continue;
        outcome.insert(it.key(), it->front());
        // Adds to the same counter as importMessages, so a restore that uses both gets one total.
        if (it->contains(QStringLiteral("new-folder"))) ++newFolders;
    }
    return outcome;
}
