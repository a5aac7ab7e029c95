/*
 * Runs the deep check of an export on a worker and publishes its progress, verdict and note. The
 * last export has a single state, progress value and reusable cancel flag, while earlier exports
 * keep theirs in maps by root, with a new flag for each run. Both paths mark the check as running,
 * hand the worker copies and a way to post fractions, and settle everything in the final callback.
 * Neither starts while the last export is being checked. exportNote() puts the last export's state
 * into words.
 */
#include "export/ExportCheck.h"
#include "foundation/History.h"
#include "foundation/State.h"
#include "model/KnownExports.h"
#include "model/Model.h"
#include "platform/OffMain.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

using Kind = ExportState::Kind;

struct Verified {
    ExportCheck::Deep outcome;
    bool clean = false; // an export recorded with problems turned out whole
};

// The stored engine error count: a decimal integer with an optional sign; none when unknown.
std::optional<int> storedEngineErrors() {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = State::get(QStringLiteral("lastExportEngineErrors"));
    // The pattern settles the form and toInt() the range: "99999999999" matches but does not fit
    // an int, so it also counts as unknown.
    if (!whole.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Each fraction reaches the main thread before the outcome, which is posted after it.
std::function<void(double)> postTo(QPointer<KnownExports> model,
                                   std::function<void(KnownExports&, double)> apply) {
    // The worker calls this function, but the model is tested and touched only inside the posted
    // call, since it may be gone by then.
    return [model, apply = std::move(apply)](double f) {
        platform::onMain([model, apply, f] {
            if (model) apply(*model, f);
        });
    };
}

} // namespace

void KnownExports::verifyExportNow() {
    const ExportInfo last = lastExport();
    if (last.root.isEmpty() || exportState().kind == Kind::checking) return;
    checkPresence();
    // Taken after checkPresence(), so a cancelled check goes back to what that call has already
    // settled, not to an older state.
    const ExportState previous = exportState();
    setExportState(ExportState::of(Kind::checking));
    setVerifyProgress(0);
    setVerifyNote({});
    // The flag outlives a single check, so a cancel left from the previous one would stop this one
    // at once.
    verifyFlag_->set(false);
    // Wherever it was asked for, the attention list shows that it runs.
    model_.health()->buildAttention();
    const std::optional<int> storedErrors = storedEngineErrors();

    const auto progress = postTo(QPointer<KnownExports>(this),
                                 [](KnownExports& x, double f) { x.setVerifyProgress(f); });
    platform::offMain(
        this,
        [root = last.root, count = last.count, ok = last.ok, storedErrors, progress,
         flag = verifyFlag_] {
            Verified v;
            v.outcome = ExportCheck::deep(root, count, progress, [flag] { return flag->v(); });
            // The extra recheck runs only when a finished check found the export whole although it
            // was recorded with problems. The order of the tests spares it in the other cases.
            v.clean = !v.outcome.cancelled && v.outcome.state.kind == Kind::ok && !ok &&
                      ExportCheck::recheckClean(root, storedErrors);
            return v;
        },
        [this, previous, root = last.root](const Verified& v) {
            if (lastExport().root != root) {
                // It checked an export that is no longer the last one: its verdict says nothing
                // of the new one, which gets a check of its own.
                setExportState(ExportState::of(Kind::unknown));
                checkExportLight(true);
                return;
            }
            if (v.outcome.cancelled) {
                // Going back to "checking" would block later checks, because the guard at the top
                // refuses to start in that state; "unknown" takes its place.
                setExportState(previous.kind == Kind::checking ? ExportState::of(Kind::unknown)
                                                               : previous);
            } else {
                setExportState(v.outcome.state);
                // The corrected record goes both to the stored state and to the export in memory,
                // so the two agree.
                if (v.clean) {
                    State::set(QStringLiteral("lastExportOk"), QStringLiteral("1"));
                    ExportInfo marked = lastExport();
                    marked.ok = true;
                    setLastExport(marked);
                }
                // Only a good verdict moves the time of the check, so the stored stamp tells when
                // the export last passed.
                if (v.outcome.state.kind == Kind::ok) {
                    const QString stamp = History::stamp();
                    setExportCheckedAt(stamp);
                    State::set(QStringLiteral("exportCheckedAt"), stamp);
                }
                if (v.outcome.skippedOnline > 0)
                    setVerifyNote(model_.t(QStringLiteral("ex.onlineOnly"),
                                           {{"n", QString::number(v.outcome.skippedOnline)}}));
                // Its verdict, wherever the user is by now.
                model_.showToast(model_.t(QStringLiteral("chk.export")) + QStringLiteral(" · ") +
                                 exportNote());
            }
            model_.health()->buildAttention();
        });
}

// Only raises the flag that the worker asks about. The state changes later, when the outcome
// arrives as cancelled.
void KnownExports::cancelVerify() {
    verifyFlag_->set(true);
}

void KnownExports::verifyEarlier(const ExportInfo& info) {
    const QString root = info.root;
    // An entry in the progress map means a check is running, so a map that is not empty refuses a
    // second one, whatever its root.
    if (root.isEmpty() || !earlierVerify().isEmpty() || exportState().kind == Kind::checking)
        return;
    const auto flag = std::make_shared<Box<bool>>(false);
    earlierFlags_.insert(root, flag);
    ProgressByRoot running = earlierVerify();
    running.insert(root, 0);
    setEarlierVerify(running);
    TextMap notes = earlierNote();
    // The note of a former check is blanked now; a cancelled run does not bring it back.
    notes.insert(root, {});
    setEarlierNote(notes);

    const auto progress = postTo(QPointer<KnownExports>(this), [root](KnownExports& x, double f) {
        // A fraction that arrives after the check ended must not bring its entry back.
        if (!x.earlierVerify().contains(root)) return;
        ProgressByRoot now = x.earlierVerify();
        now.insert(root, f);
        x.setEarlierVerify(now);
    });
    platform::offMain(
        this,
        [root, count = info.count, progress, flag] {
            return ExportCheck::deep(root, count, progress, [flag] { return flag->v(); });
        },
        [this, root](const ExportCheck::Deep& outcome) {
            ProgressByRoot running = earlierVerify();
            // Removing the entry both lets the next check start and makes fractions that come late
            // fall away.
            running.remove(root);
            setEarlierVerify(running);
            earlierFlags_.remove(root);
            // A cancelled check has no verdict, so the state from an earlier check stays.
            if (outcome.cancelled) return;
            StateByRoot states = earlierStates();
            states.insert(root, outcome.state);
            setEarlierStates(states);
            if (outcome.skippedOnline > 0) {
                TextMap notes = earlierNote();
                notes.insert(root, model_.t(QStringLiteral("ex.onlineOnly"),
                                            {{"n", QString::number(outcome.skippedOnline)}}));
                setEarlierNote(notes);
            }
        });
}

void KnownExports::cancelEarlierVerify(const ExportInfo& info) {
    // With no check running for this root the lookup gives a null pointer, and the call does
    // nothing.
    if (const auto flag = earlierFlags_.value(info.root)) flag->set(true);
}

QString KnownExports::exportNote() const {
    const ExportState s = exportState();
    switch (s.kind) {
    case Kind::none:
        return model_.t(QStringLiteral("chk.exp.none"));
    case Kind::unknown:
        return model_.t(QStringLiteral("chk.exp.unknown"));
    case Kind::checking:
        return model_.t(QStringLiteral("chk.exp.checking"));
    case Kind::ok: {
        // Until a check has passed, the time of the export itself is shown.
        const QString at = exportCheckedAt().isEmpty() ? lastExport().at : exportCheckedAt();
        return model_.t(QStringLiteral("chk.exp.ok"), {{"d", model_.whenText(at)}});
    }
    case Kind::unavailable:
        return model_.t(QStringLiteral("chk.exp.unavail"));
    case Kind::missing:
        return model_.t(QStringLiteral("chk.exp.missing"));
    case Kind::ignored:
        return model_.t(QStringLiteral("chk.exp.ignored"));
    case Kind::partial:
        if (s.noManifest) return model_.t(QStringLiteral("chk.exp.noManifest"));
        // With 120 expected and 117 found, n is 3 and m is 120. Finding more than expected gives 0
        // rather than a negative number.
        return model_.t(QStringLiteral("chk.exp.partial"),
                        {{"n", QString::number(std::max(s.expected - s.found, 0))},
                         {"m", QString::number(s.expected)}});
    }
    return {};
}
