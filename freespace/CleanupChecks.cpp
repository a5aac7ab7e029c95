/*
 * Works out in two steps what can be freed. Check 1 builds or reuses a plan from the exports on
 * disk, and check 2 asks the mail client which of the planned messages still exist. loadSummary
 * starts check 1, checkOneDone publishes its result and calls refinePresence for check 2, which
 * waits on a polling timer if the client is not running. The summary is always derived anew from a
 * plan, the allowed accounts, the keep filters and the presence cache, so it can be refreshed
 * while answers arrive. A token shared with the worker retires a check 2 that a later one
 * replaced.
 */
#include "freespace/CleanupModel.h"

#include "foundation/Log.h"
#include "freespace/CleanupPrepare.h"
#include "freespace/EngineGateway.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"
#include "platform/RunningApps.h"

#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <atomic>

namespace {

bool mailClientRuns() {
    return !platform::runningApps().running(platform::mailClientId).isEmpty();
}

// Check 2's answer when `dropMissing` returns.
struct Asked {
    bool complete = false;
};

} // namespace

// Check 1's answer: the plan, and the accounts' types the engine told when the caller knew none.
struct CleanupModel::CheckOne {
    Prepared prepared;
    AccountMap types;
};

int CleanupModel::PresenceToken::advance() {
    const std::lock_guard held(lock);
    // Every token handed out earlier becomes stale at once. A running check sees that through
    // current and its late results are dropped.
    return ++value;
}

bool CleanupModel::PresenceToken::current(int token) {
    const std::lock_guard held(lock);
    return value == token;
}

std::shared_ptr<Cleanup::OutlookGateway> CleanupModel::outlookGateway() const {
    // An injected factory takes precedence over the real gateway, which is created in trash mode.
    if (makeGateway_) return makeGateway_();
    return std::make_shared<EngineGateway>(Cleanup::DeleteMode::trash);
}

std::optional<QSet<QString>> CleanupModel::allowedFor(const AccountMap& accountTypes) const {
    const AccountMap& types = accountTypes.isEmpty() ? engineTypes_ : accountTypes;
    // No known type gives nullopt, which is not the same as an empty set: the set is empty when
    // types are known but none qualifies.
    if (types.isEmpty()) return std::nullopt;
    return allowedAccounts(types, exchangeOn());
}

Cleanup::Plan CleanupModel::deriveSummary(const Cleanup::Plan& plan) const {
    // Accounts are restricted before the keep filters apply, and messages found to be gone are
    // taken out last. The plan passed in is left as it was, so a changed filter needs only another
    // call here, not a new check.
    const Cleanup::Plan kept = Cleanup::applyKeep(Cleanup::restrictAccounts(plan, summaryAllowed_),
                                                  filters(), platform::clock().now());
    return Cleanup::excludeGone(kept, *presence_);
}

void CleanupModel::loadSummary(const AccountMap& accountTypes) {
    if (!enabled() || stage() != Stage::pick) return;
    if (summaryBusy()) {
        summaryAgain_ = true; // served once, with the running check's map
        return;
    }
    setSummaryBusy(true);
    setCheckPct(std::nullopt);
    summaryAllowed_ = allowedFor(accountTypes);
    platform::offMain(
        this,
        [prepared = prepared_, report = pctReporter(), ask = accountTypes.isEmpty(),
         manifests = manifests_] {
            QElapsedTimer started;
            started.start();
            CheckOne result;
            // Before a scan the caller knows no account: the engine tells them, as it does for
            // the review, so the summary offers only what the review will list.
            if (ask) result.types = fetchAccountInfo().types;
            const QStringList roots = CleanupPrepare::knownRoots(manifests);
            const QString fingerprint = Cleanup::fingerprint(roots);
            const std::optional<QString> stale =
                CleanupPrepare::staleNote(prepared, fingerprint, platform::clock().now());
            // The old plan is reused only when staleNote has no objection. It is dereferenced
            // without a further test, so staleNote must return a note when there is no plan yet.
            result.prepared = stale ? CleanupPrepare::plan(roots, report, fingerprint) : *prepared;
            const Cleanup::Plan& plan = result.prepared.mp.plan;
            Log::i(QStringLiteral("free space · verificarea 1/2 (exporturile): ") +
                   stale.value_or(QStringLiteral("refolosit")) + QStringLiteral(" · ") +
                   QString::number(plan.eligible.size()) + QStringLiteral(" eligibile din ") +
                   QString::number(plan.eligible.size() + plan.excluded.size()) +
                   QStringLiteral(" · ") + CleanupPrepare::seconds(started) + QStringLiteral(" s"));
            return result;
        },
        [this, accountTypes](const CheckOne& result) { checkOneDone(result, accountTypes); });
}

void CleanupModel::checkOneDone(const CheckOne& result, const AccountMap& accountTypes) {
    prepared_ = result.prepared;
    if (!result.types.isEmpty()) {
        engineTypes_ = result.types;
        // The set from loadSummary was computed before the engine had answered, so it is computed
        // again, and this must happen before the summary is derived below.
        summaryAllowed_ = allowedFor(accountTypes);
    }
    setLegacyCount(int(prepared_->mp.legacyRoots.size()));
    setReadOnlyRoots(prepared_->mp.readOnlyRoots);
    // Cleared before the possible second round: with the flag still up, loadSummary would only set
    // summaryAgain_ once more and return.
    setSummaryBusy(false);
    setCheckPct(std::nullopt);
    setSummary(deriveSummary(prepared_->mp.plan));
    if (summaryAgain_) {
        summaryAgain_ = false;
        // The outdated summary is withdrawn so that nobody chooses from it while the second round
        // runs. Check 2 is left to that round.
        setSummary(std::nullopt);
        loadSummary(accountTypes);
        return;
    }
    refinePresence();
}

void CleanupModel::refinePresence() {
    if (!enabled() || stage() != Stage::pick || busy() || !prepared_) {
        // A job holds the engine now: the mail client is asked once it ends, so the summary never
        // counts as checked without it.
        presenceAfterJob_ = enabled() && stage() == Stage::pick && busy() && prepared_;
        setWaitingOutlook(false);
        return;
    }
    presenceAfterJob_ = false;
    // Only accounts narrow the question, not the keep filters. Answers therefore also cover
    // messages that the filters hide now, and loosening a filter later finds them in the cache.
    const Cleanup::Plan asked = Cleanup::restrictAccounts(prepared_->mp.plan, summaryAllowed_);
    // With nothing eligible there is no question to ask, so the user is not told to start the mail
    // client.
    if (asked.eligible.isEmpty()) {
        setWaitingOutlook(false);
        return;
    }
    if (!mailClientRuns()) {
        startWaitingOutlook();
        return;
    }
    setWaitingOutlook(false);
    // The token object is held by shared pointer, so the worker can test it even after the model
    // is gone.
    const std::shared_ptr<PresenceToken> tokens = presenceToken_;
    const int token = tokens->advance();
    const QDateTime now = platform::clock().now();
    // The percentage appears only if some message lacks a usable answer in the cache; otherwise
    // the run passes without a progress display.
    const bool toAsk = std::any_of(
        asked.eligible.cbegin(), asked.eligible.cend(),
        [&](const Cleanup::Candidate& c) { return presence_->needsCheck(c.meta.outlookID, now); });
    setPresencePct(toAsk ? std::optional<int>(0) : std::nullopt);
    QElapsedTimer started;
    started.start();
    const QPointer<CleanupModel> self(this);
    platform::offMain(
        this,
        [self, tokens, token, asked, cache = presence_, gateway = outlookGateway()] {
            int last = -1;
            const auto progress = [&last, self, tokens, token](qsizetype done, qsizetype total) {
                // 57 of 300 gives 19. A total of zero counts as 100, which avoids the division,
                // and 100 is shown as no percentage at all.
                const int percent =
                    total == 0 ? 100 : int(std::min<qint64>(qint64(done) * 100 / total, 100));
                // Steps that leave the whole percent unchanged are not posted, so a large run
                // sends about a hundred updates instead of one per report.
                if (percent == last) return;
                last = percent;
                platform::onMain([self, tokens, token, percent] {
                    if (self && tokens->current(token))
                        self->setPresencePct(percent < 100 ? std::optional<int>(percent)
                                                           : std::nullopt);
                });
            };
            // One refresh waits on the main thread at a time: a large summary is derived once
            // per turn of the event loop, not once per answered batch.
            const auto refreshQueued = std::make_shared<std::atomic<bool>>(false);
            const auto batchDone = [self, tokens, token, asked, refreshQueued] {
                // exchange returns the old value: the first batch finds false and posts a refresh,
                // and later ones find true and leave, since the waiting refresh will show their
                // answers too.
                if (refreshQueued->exchange(true)) return;
                platform::onMain([self, tokens, token, asked, refreshQueued] {
                    // Lowered before the summary is derived. A batch that ends during the
                    // derivation then queues another refresh; lowered afterwards, its answers
                    // could stay unseen.
                    refreshQueued->store(false);
                    if (self && tokens->current(token))
                        self->setSummary(self->deriveSummary(asked));
                });
            };
            const Cleanup::Presence presence =
                Cleanup::dropMissing(asked, *gateway, *cache, 40, progress, batchDone,
                                     [tokens, token] { return tokens->current(token); });
            return Asked{presence.complete};
        },
        [this, tokens, token, asked, started](Asked answer) {
            // A replaced run leaves progress and summary alone, as both belong to the newer run by
            // now.
            if (!tokens->current(token)) return;
            Log::i(QStringLiteral("free space · verificarea 2/2 (Outlook): ") +
                   (answer.complete ? QStringLiteral("completă") : QStringLiteral("incompletă")) +
                   QStringLiteral(" · ") + CleanupPrepare::seconds(started) + QStringLiteral(" s"));
            setPresencePct(std::nullopt);
            setSummary(deriveSummary(asked));
            // An incomplete answer with the client closed means it quit midway, so waiting starts
            // again. If it still runs, the summary stays with what is known.
            if (!answer.complete && !mailClientRuns()) startWaitingOutlook();
        });
}

void CleanupModel::startWaitingOutlook() {
    setWaitingOutlook(true);
    // Repeated calls keep the one timer, so its interval is not restarted.
    if (outlookTimer_) return;
    outlookTimer_ = std::make_unique<QTimer>();
    outlookTimer_->setInterval(timings_.outlookPoll);
    // The timer dies with the controller, so a tick never reaches a controller that is gone.
    connect(outlookTimer_.get(), &QTimer::timeout, this, [this] {
        if (enabled() && stage() == Stage::pick) {
            if (!mailClientRuns()) return;
            stopOutlookPoll();
            // The client gets a moment after its start before it is asked. refinePresence tests
            // all conditions again, because they may have changed during the delay.
            QTimer::singleShot(timings_.checkTwoDelay, this, &CleanupModel::refinePresence);
            return;
        }
        stopOutlookPoll();
        setWaitingOutlook(false);
    });
    outlookTimer_->start();
}

void CleanupModel::stopOutlookPoll() {
    if (!outlookTimer_) return;
    outlookTimer_->stop();
    outlookTimer_.release()->deleteLater(); // it may be the timer whose tick runs now
}

void CleanupModel::recheck(const AccountMap& accountTypes) {
    if (busy()) return;
    // Forgetting both the plan and the presence answers forces a full new check, unlike
    // recheckExports, which keeps them and lets loadSummary judge whether the plan is stale.
    prepared_.reset();
    presence_->reset();
    setSummary(std::nullopt);
    loadSummary(accountTypes);
}

void CleanupModel::recheckExports(const AccountMap& accountTypes) {
    if (busy() || !enabled() || stage() != Stage::pick) return;
    setSummary(std::nullopt);
    loadSummary(accountTypes);
}

void CleanupModel::accountsChanged(const AccountMap& accountTypes) {
    summaryAllowed_ = allowedFor(accountTypes);
    // No disk or engine work is needed: the stored plan covers all accounts, and only the allowed
    // set has changed.
    if (prepared_ && summary()) setSummary(deriveSummary(prepared_->mp.plan));
}

bool CleanupModel::readyToChoose() const {
    // Every check must have settled first, so a choice is not made from numbers that may still
    // shrink.
    return summary() && !summaryBusy() && !presencePct() && !waitingOutlook() && !busy();
}
