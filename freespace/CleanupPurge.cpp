/*
 * Purges the given ids one export root at a time in background work and reports all roots together
 * at the end. The work holds copies of the ids and the stop flag and never touches the model; it
 * hands back a PurgeEnd, which endPurge() turns into one message and at most one error text. Each
 * Awake::begin() must meet one Awake::end(), even when the model is gone by then.
 */
#include "freespace/CleanupModel.h"

#include "engine/Awake.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "freespace/EngineGateway.h"
#include "freespace/Purge.h"
#include "platform/OffMain.h"

#include <QPointer>

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr int kPurgeBatch = 50;

} // namespace

// What the purge's work hands back: the counts, and the exports it could not purge and why.
struct CleanupModel::PurgeEnd {
    int purged = 0;
    int skipped = 0;    // kept back: their copy changed, or they no longer match
    int unanswered = 0; // the mail client did not answer for them
    std::map<Cleanup::Blocked, QStringList> blocked; // in root order
    QStringList unlogged; // roots whose write-ahead log could not be written
};

// Does nothing, and reports nothing, when no root has ids, a job is already running or removal is
// not allowed.
void CleanupModel::purge(const RootIds& byRoot) {
    QList<std::pair<QString, QStringList>> entries;
    for (auto it = byRoot.cbegin(); it != byRoot.cend(); ++it)
        if (!it.value().isEmpty()) entries.append({it.key(), it.value()});
    if (entries.isEmpty() || busy() || !removalAllowed()) return;
    // A new flag for each run, so an earlier stop cannot end this one; shared, so the work can
    // still read it after the model is destroyed.
    stop_ = std::make_shared<Cleanup::StopFlag>();
    beginJob();
    setBusyText(STR().value(QStringLiteral("cl.busy.purge")));
    setError(std::nullopt);
    setMessage(std::nullopt);
    Awake::begin(QStringLiteral("Free up Dovane: eliberare"));

    const auto work = [entries, stop = stop_]() mutable {
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        PurgeEnd end;
        for (const auto& [root, ids] : std::as_const(entries)) {
            // Roots not reached after a stop appear in no count and get no history line.
            if (stop->isSet()) break;
            EngineGateway gateway(Cleanup::DeleteMode::trash);
            const Cleanup::PurgeOutcome result =
                Cleanup::purge(root, QSet<QString>(ids.cbegin(), ids.cend()), gateway, gateway,
                               kPurgeBatch, [&] { return !stop->isSet(); });
            if (result.blocked != Cleanup::Blocked::none) {
                end.blocked[result.blocked].append(root);
                continue; // nothing was asked: no history line claims a purge
            }
            if (result.unlogged) end.unlogged.append(root);
            end.purged += result.purged;
            // Unanswered messages are split from the other skipped ones: of 5 skipped with 2
            // unreadableDestination, 2 go to unanswered and 3 to skipped, while the history line
            // below records all 5.
            const auto unanswered = int(
                std::count_if(result.skipped.cbegin(), result.skipped.cend(), [](const auto& x) {
                    return x.reason == Cleanup::Reason::unreadableDestination;
                }));
            end.unanswered += unanswered;
            end.skipped += int(result.skipped.size()) - unanswered;
            // A failed history write is only logged, as the purge itself has already run.
            if (!History::append(QStringLiteral("purge"), QString::number(result.purged),
                                 QString::number(result.skipped.size()), root))
                Log::i(QStringLiteral("Istoricul nu a putut fi scris: purge ") + root);
        }
        return end;
    };
    platform::offMain(nullptr, work, [self = QPointer<CleanupModel>(this)](const PurgeEnd& end) {
        if (self)
            self->endPurge(end);
        else
            Awake::end();
    });
}

void CleanupModel::endPurge(const PurgeEnd& end) {
    endJob();
    Awake::end();
    setMessage(purgeText(end.purged, end.skipped));
    QStringList troubles;
    if (end.unanswered > 0) troubles.append(unansweredText(end.unanswered));
    // The map is ordered by Blocked value, so each reason gives one text naming all its roots.
    for (const auto& [blocked, roots] : end.blocked)
        troubles.append(blockedText(QStringLiteral("cl.purge"), blocked, roots));
    // These roots were still purged and counted; they only borrow the readOnly text.
    if (!end.unlogged.isEmpty())
        troubles.append(
            blockedText(QStringLiteral("cl.purge"), Cleanup::Blocked::readOnly, end.unlogged));
    if (!troubles.isEmpty()) setError(troubles.join(u' '));
    noteRecordsChanged();
}

QString CleanupModel::purgeText(int purged, int skipped) {
    // The bare placeholder as fallback keeps the count visible when the text is missing.
    QString text = STR()
                       .value(QStringLiteral("cl.purge.done"), QStringLiteral("{c}"))
                       .replace(QStringLiteral("{c}"), countText(purged));
    if (skipped > 0)
        text += u' ' + STR()
                           .value(QStringLiteral("cl.purge.skipped"), QStringLiteral("{n}"))
                           .replace(QStringLiteral("{n}"), number(skipped));
    return text;
}

QString CleanupModel::unansweredText(int unanswered) {
    return STR()
        .value(QStringLiteral("cl.purge.unanswered"), QStringLiteral("{n}"))
        .replace(QStringLiteral("{n}"), number(unanswered));
}
