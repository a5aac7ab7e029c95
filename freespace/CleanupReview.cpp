/*
 * Prepares the choice of messages to delete and keeps it up to date. The review settles
 * interrupted runs off the main thread, builds or reuses a plan, limits it to allowed accounts and
 * compares it with the mail client, then hands the result back to the main thread. There the root
 * maps, the plan and the presets are stored in that order. Plan, choice and filters are the inputs
 * of the picked messages, and changing one of them works the picked set out again.
 */
#include "freespace/CleanupModel.h"

#include "foundation/Log.h"
#include "foundation/Texts.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupPrepare.h"
#include "freespace/Recovery.h"
#include "freespace/RecoveryNote.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>

// What the review's background part hands back.
struct CleanupModel::Reviewed {
    // When this is set the worker returned early and the plan fields are still empty, so it must
    // be tested before they are used.
    bool noAccounts = false;
    bool engineBusy = false; // the engine could not tell the accounts: another task had it
    Prepared prepared;
    Cleanup::Plan plan;
    std::optional<QString> message; // after settling an interrupted run
    std::optional<QString> error;   // exports whose ledger cannot be read
};

namespace {

// Settles the interrupted runs of the roots; none when no root needed it, else the text to show.
// Messages the mail client did not answer for stay pending, and roots another task holds or that
// cannot be written are left as they are: the text then says which, instead of claiming that
// every result was recorded.
std::optional<QString> settleInterrupted(const QStringList& roots,
                                         Cleanup::OutlookGateway& gateway) {
    RecoveryNote note;
    for (const QString& root : roots)
        note.add(root, Cleanup::settle(root, gateway));
    return note.text();
}

} // namespace

// Recomputes even when the plan equals the old one, unlike setChoice and setFilters, which return
// early on an equal value.
void CleanupModel::setPlan(const OptionalPlan& value) {
    observable::assign(this, plan_, value, &CleanupModel::planChanged);
    recompute();
}

void CleanupModel::setChoice(const FreeSelection& value) {
    if (observable::assign(this, choice_, value, &CleanupModel::choiceChanged)) recompute();
}

void CleanupModel::setFilters(const Cleanup::Filters& value) {
    if (!observable::assign(this, filters_, value, &CleanupModel::filtersChanged)) return;
    recompute();
    // Only refreshes a summary that already exists. It is derived from the whole prepared plan,
    // not from the account-restricted one in plan().
    if (prepared_ && summary()) setSummary(deriveSummary(prepared_->mp.plan));
}

// Without a plan the pool is empty, so the picked set is cleared rather than left from an earlier
// plan. The current time is an input as well, since the filters hold an age rule.
void CleanupModel::recompute() {
    const QList<Cleanup::Candidate> pool = plan() ? plan()->eligible : QList<Cleanup::Candidate>{};
    setPicked(FreeSelection::compute(pool, filters(), choice(), platform::clock().now()));
}

// Counts what the exports behind the current choice hold and how much of that stays. For example,
// two roots with 100 and 50 messages, 10 of them already removed, and 30 eligible give a total of
// 150 and a stay of 150 - 10 - 30 = 110.
CleanupModel::InExport CleanupModel::inExport() const {
    InExport out;
    int removed = 0;
    for (const QString& root : chosenRoots()) {
        const Cleanup::Held held = held_.value(root);
        out.total += held.messages;
        removed += held.removed;
    }
    // The eligible count is not limited to the chosen roots here, so the difference is held at 0
    // or above.
    out.stay = std::max(out.total - removed - eligibleCount(), 0);
    return out;
}

// Lists the roots of the picked messages once each, in order of first appearance. A message whose
// id has no root is passed over.
QStringList CleanupModel::chosenRoots() const {
    QStringList roots;
    QSet<QString> seen;
    for (const Cleanup::Candidate& c : picked().chosen) {
        const auto root = rootOf_.constFind(c.meta.outlookID);
        if (root == rootOf_.constEnd() || seen.contains(*root)) continue;
        seen.insert(*root);
        roots.append(*root);
    }
    return roots;
}

// Starts a review, or does nothing when a job is under way or removal is not allowed. The callback
// runs only from reviewDone, so not when no accounts were found or the flow was restarted.
void CleanupModel::review(const AccountMap& accountTypes, const std::function<void()>& then) {
    if (busy() || !removalAllowed()) return;
    beginJob();
    setBusyText(STR().value(QStringLiteral("cl.busy.prep")));
    setError(std::nullopt);
    setMessage(std::nullopt);
    setCheckPct(std::nullopt);
    setCheckOutlook(false);
    presenceToken_->advance(); // a check 2 under way stops; its answers are dropped
    setPresencePct(std::nullopt);

    // The worker may outlive the model, so what it posts to the main thread goes through this
    // pointer and checks it first.
    const QPointer<CleanupModel> self(this);
    platform::offMain(
        this,
        [self, accountTypes, exchange = exchangeOn(), prepared = prepared_, reading = pctReporter(),
         comparing = pctReporter(), cache = presence_, gateway = outlookGateway(),
         manifests = manifests_] {
            QElapsedTimer started;
            started.start();
            const AccountInfo info = fetchAccountInfo();
            // Types passed by the caller win over the fetched ones. The fetch is made either way,
            // because the servers come from it.
            const AccountMap types = accountTypes.isEmpty() ? info.types : accountTypes;
            Reviewed r;
            if (types.isEmpty()) {
                r.noAccounts = true;
                r.engineBusy = info.engineBusy;
                return r;
            }
            const Names allowed = allowedAccounts(types, exchange);
            // Stored before the slow part and on the main thread. These values therefore remain
            // even if the flow is restarted before the review ends.
            platform::onMain([self, types, servers = info.servers, allowed] {
                if (!self) return;
                self->accountTypesSeen_ = types;
                self->accountServersSeen_ = servers;
                self->summaryAllowed_ = allowed;
            });
            const QStringList roots = CleanupPrepare::knownRoots(manifests);
            // A run the program's end cut short gets its history first, then what any other run
            // left is settled.
            QStringList notes;
            // A braced list is evaluated left to right, which guarantees that the cut run is
            // handled before the other interrupted ones.
            for (const std::optional<QString>& note :
                 {settleCutRun(*gateway, true), settleInterrupted(roots, *gateway)})
                if (note) notes.append(*note);
            if (!notes.isEmpty()) r.message = notes.join(u' ');
            const QString fingerprint = Cleanup::fingerprint(roots);
            // Holds the reason for planning again, or nothing when the earlier plan can be reused.
            // A settled run forces a new plan whatever the fingerprint says. Since the reuse
            // branch dereferences prepared, staleNote has to give a reason when there is no
            // earlier plan.
            const std::optional<QString> stale =
                r.message
                    ? QStringLiteral("citit (lot recuperat)")
                    : CleanupPrepare::staleNote(prepared, fingerprint, platform::clock().now());
            if (stale) {
                platform::onMain([self] {
                    if (self) self->setBusyText(STR().value(QStringLiteral("cl.busy.review")));
                });
                r.prepared = CleanupPrepare::plan(roots, reading);
            } else {
                r.prepared = *prepared;
            }
            // The restriction works on a copy, so r.prepared keeps the messages of all accounts
            // for later reuse.
            const Cleanup::Plan asked = Cleanup::restrictAccounts(r.prepared.mp.plan, allowed);
            const QDateTime now = platform::clock().now();
            // One candidate whose cached answer no longer serves is enough to show the
            // comparison's progress. dropMissing runs in both cases and gets the same cache.
            const bool toAsk = std::any_of(asked.eligible.cbegin(), asked.eligible.cend(),
                                           [&](const Cleanup::Candidate& c) {
                                               return cache->needsCheck(c.meta.outlookID, now);
                                           });
            if (toAsk)
                platform::onMain([self] {
                    if (!self) return;
                    self->setCheckOutlook(true);
                    self->setCheckPct(0);
                });
            r.plan = Cleanup::dropMissing(asked, *gateway, *cache, 40, comparing).plan;
            // An unreadable ledger is reported beside the plan and does not stop the review.
            if (!r.prepared.mp.unreadableLedgers.isEmpty())
                r.error = blockedText(QStringLiteral("cl.err"), Cleanup::Blocked::unreadableLedger,
                                      r.prepared.mp.unreadableLedgers);
            Log::i(QStringLiteral("free space · Choose what to delete: planul ") +
                   stale.value_or(QStringLiteral("refolosit")) +
                   QStringLiteral(" · comparare cu Outlook ") +
                   (toAsk ? QStringLiteral("făcută") : QStringLiteral("sărită (deja comparat)")) +
                   QStringLiteral(" · ") + CleanupPrepare::seconds(started) + QStringLiteral(" s"));
            return r;
        },
        [this, then, flow = flowToken_](const Reviewed& r) {
            if (r.noAccounts) {
                endJob();
                setCheckPct(std::nullopt);
                setError(AT(r.engineBusy ? QStringLiteral("err.busy")
                                         : QStringLiteral("cl.err.outlook")));
                return;
            }
            // The token was copied when the review started, so a difference means these results
            // belong to an abandoned flow.
            if (flow != flowToken_) {
                // The flow started again meanwhile: the plan is kept, nothing is shown.
                prepared_ = r.prepared;
                endJob();
                setCheckPct(std::nullopt);
                setCheckOutlook(false);
                return;
            }
            reviewDone(r, then);
        });
}

// Publishes a finished review on the main thread. The callback comes last, when the stage is
// review, the job has ended and any message or error is set.
void CleanupModel::reviewDone(const Reviewed& reviewed, const std::function<void()>& then) {
    const Prepared& prepared = reviewed.prepared;
    prepared_ = prepared;
    // The roots first: the plan's change works out the choice, which the screens read with them.
    rootOf_ = prepared.mp.rootOf;
    held_ = prepared.mp.held;
    setPlan(reviewed.plan);
    setLegacyCount(int(prepared.mp.legacyRoots.size()));
    setReadOnlyRoots(prepared.mp.readOnlyRoots);
    // Drops the earlier choice, so the presets below start from an empty one.
    setChoice(FreeSelection{});
    if (proFolder()) {
        FreeSelection preset = choice();
        preset.accounts = {proFolder()->acc};
        setChoice(preset);
        // folderKey takes a Meta, so one with only its folder path filled in serves to build the
        // key.
        Cleanup::Meta folder;
        folder.folder = proFolder()->key;
        preset.folders = {folderKey(folder)};
        setChoice(preset);
    }
    if (proYear()) {
        // Reads the choice again, so the year is added to a folder preset instead of replacing it.
        FreeSelection preset = choice();
        preset.years = {*proYear()};
        setChoice(preset);
    }
    setStage(Stage::review);
    endJob();
    setCheckPct(std::nullopt);
    setCheckOutlook(false);
    if (reviewed.message) setMessage(*reviewed.message);
    if (reviewed.error) setError(*reviewed.error);
    if (then) then();
}
