/*
 * Keeps the shown state of the known exports in step with the disk through two kinds of check. The
 * light check examines the last export's contents against its recorded count and is throttled; the
 * presence check asks about each known folder and feeds its answers to presenceFound. A presence
 * answer about the last export can start a light check or cancel the one under way. Both work
 * asynchronously, so each answer is compared with the current exports before it is used.
 */
#include "export/Destinations.h"
#include "export/ExportCheck.h"
#include "export/ExportWatch.h"
#include "foundation/ExportLocations.h"
#include "foundation/History.h"
#include "foundation/State.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 kLightCheckEveryMs = 120'000;
using Kind = ExportState::Kind;

} // namespace

void KnownExports::checkExportLight(bool force) {
    const QString root = lastExport().root;
    if (root.isEmpty()) {
        setExportState(ExportState::of(Kind::none));
        return;
    }
    // An ignored export is settled before the throttle and before any disk access, so even a
    // forced check leaves it ignored.
    if (State::get(QStringLiteral("exportIgnoredRoot")) == root) {
        setExportState(ExportState::of(Kind::ignored));
        model_.health()->buildAttention();
        return;
    }
    const Kind kind = exportState().kind;
    // A full verification owns the state while it runs and is not disturbed, forced or not.
    if (kind == Kind::checking) return;
    const QDateTime now = platform::clock().now();
    const bool recent =
        lastLightCheck_.isValid() && lastLightCheck_.msecsTo(now) < kLightCheckEveryMs;
    // An unforced check 90 seconds after the previous one stops here, and one after 120 seconds
    // goes on. The unknown and none states are never held back, as they have no result to show.
    if (!force && recent && kind != Kind::unknown && kind != Kind::none) return;
    lastLightCheck_ = now;
    // Other states stay on view until the answer arrives, so a routine check does not make the
    // display flicker.
    if (kind == Kind::none || kind == Kind::ignored) setExportState(ExportState::of(Kind::unknown));

    const int expected = lastExport().count;
    // If check 4 is still running when check 5 starts, only the answer that carries 5 is accepted.
    const int request = ++lightRequest_;
    platform::offMain(
        this,
        [root, expected] {
            const ExportState result = ExportCheck::light(root, expected);
            // Remember whether the volume that holds it is a network or an external one, so
            // the place can still be named once it is unplugged. Done here, off the window's
            // thread, since the classification may look at the folder.
            if (result.kind == Kind::ok) Destinations::kind(root, true);
            return result;
        },
        [this, root, request](const ExportState& result) {
            // A result for an export that is no longer the last one, that a full verification
            // took over meanwhile, or that a later check answers with fresher facts, is dropped.
            if (lastExport().root != root || exportState().kind == Kind::checking ||
                request != lightRequest_)
                return;
            setExportState(result);
            // Only a good result moves the time of the last check; a failed one leaves the earlier
            // time in place.
            if (result.kind == Kind::ok) {
                const QString stamp = History::stamp();
                setExportCheckedAt(stamp);
                State::set(QStringLiteral("exportCheckedAt"), stamp);
            }
            model_.health()->buildAttention();
        });
}

void KnownExports::checkPresence() {
    QSet<QString> known;
    for (const ExportInfo& e : allExports())
        known.insert(e.root);
    // Answers about folders no longer known are forgotten at once.
    StateByRoot states = earlierStates();
    states.removeIf([&](const auto& entry) { return !known.contains(entry.key()); });
    setEarlierStates(states);
    AccountsByRoot accounts = exportAccCache();
    accounts.removeIf([&](const auto& entry) { return !known.contains(entry.key()); });
    setExportAccCache(accounts);
    QSet<QString> normalized;
    for (const QString& root : known)
        normalized.insert(ExportLocations::normalize(root));
    // removeIf returns how many entries went, so the free-space tab is told only when something
    // was forgotten.
    if (manifests_.removeIf([&](const auto& entry) { return !normalized.contains(entry.key()); }))
        tellCleanup();
    for (const QString& root : known)
        presence_.check(root);
}

void KnownExports::presenceFound(const QString& root, const ExportPresence::Found& found) {
    const bool last = lastExport().root == root;
    const bool earlier = std::any_of(earlierExports().cbegin(), earlierExports().cend(),
                                     [&](const ExportInfo& e) { return e.root == root; });
    if (!last && !earlier) return; // forgotten meanwhile
    AccountsByRoot accounts = exportAccCache();
    // A folder that yields no accounts loses its entry instead of keeping an empty or outdated
    // list.
    if (found.accounts.isEmpty())
        accounts.remove(root);
    else
        accounts.insert(root, found.accounts);
    setExportAccCache(accounts);
    if (found.state.isGone()) dropMovedNote(root);
    // A light check begun before the folder went would say it is there: its answer is dropped.
    if (last && found.state.isGone()) ++lightRequest_;
    if (last) {
        followLastExport(found.state);
    } else {
        StateByRoot states = earlierStates();
        states.insert(root, found.state);
        setEarlierStates(states);
    }
    const QString key = ExportLocations::normalize(root);
    const auto known = manifests_.constFind(key);
    // Only a first answer or a changed one is passed on; repeated checks with the same result cost
    // the free-space tab nothing.
    if (known == manifests_.cend() || *known != found.manifest) {
        manifests_.insert(key, found.manifest);
        tellCleanup();
    }
}

void KnownExports::followLastExport(const ExportState& found) {
    const ExportState shown = exportState();
    const bool untold = shown.kind == Kind::none || shown.kind == Kind::unknown;
    if (found.isGone()) {
        // A gone state is replaced by another gone state only when the two differ, which spares
        // needless rebuilding of the attention list.
        if (untold || shown.isPresent() || (shown.isGone() && shown != found)) {
            setExportState(found);
            model_.health()->buildAttention();
        }
    } else if (shown.isGone()) {
        setExportState(ExportState::of(Kind::unknown));
        model_.health()->buildAttention();
        checkExportLight(true);
    } else if (shown.kind == Kind::none) {
        checkExportLight(false);
    }
}

void KnownExports::tellCleanup() {
    // Five answers in one turn schedule one call, which passes the map as it stands when the timer
    // fires.
    if (cleanupDue_) return;
    cleanupDue_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call, so a change made during followExports can schedule another.
        cleanupDue_ = false;
        model_.cleanup()->followExports(manifests_);
    });
}

void KnownExports::exportEnvChanged(bool volume) {
    // A volume change forces the check past the throttle, while mere activation of the application
    // respects it.
    checkExportLight(volume);
    checkPresence();
}

void KnownExports::watchVolumes() {
    QPointer<KnownExports> self(this);
    exportWatch_ = std::make_shared<ExportWatch>([self](bool volume) {
        if (self) self->exportEnvChanged(volume);
    });
}
