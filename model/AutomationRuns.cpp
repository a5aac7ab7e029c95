/*
 * Starts the automation's engine runs, undoes an interrupted marking and installs the schedule. An
 * engine run first puts the model in the working step, waits for Outlook, reads the answer and
 * then returns home, except that a cancelled marking is handed over to the labeling flow. Schedule
 * installs and the check for an interruption run off the main thread, and their results come back
 * through callbacks. One flag lets a single install run at a time, with one waiting choice behind
 * it.
 */
#include "engine/EngineRun.h"
#include "engine/Scheduler.h"
#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/History.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "model/AutomationFlow.h"
#include "model/Model.h"
#include "model/OutlookWait.h"
#include "platform/Clock.h"
#include "platform/OffMain.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

namespace {

// The accounts of the enabled rows, each once in order of first appearance.
QStringList enabledAccounts(const QList<ConfigRow>& rows) {
    QStringList out;
    for (const ConfigRow& row : rows)
        if (row.enabled && !out.contains(row.acc)) out.append(row.acc);
    return out;
}

// The next Friday 11:00 strictly after `now`, in local time.
std::optional<QDateTime> nextFriday11(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    // Eight days are tried because today may be a Friday whose 11:00 has passed: at 11:00 sharp
    // day 0 fails the strict comparison and day 7 is taken, while at 10:59 day 0 is the answer.
    // From a Wednesday it is day 2.
    for (int days = 0; days <= 7; ++days) {
        const QDate date = local.date().addDays(days);
        if (date.dayOfWeek() != Qt::Friday) continue;
        const QDateTime at(date, QTime(11, 0));
        if (at.isValid() && at > local) return at;
    }
    return std::nullopt;
}

// Installs the agent of `sched`; a failure is logged with its reason.
bool installSchedule(Sched sched) {
    // Runs off the main thread, so it only logs and returns a result; the callers set the model's
    // texts in their callbacks.
    QString reason;
    if (Scheduler::install(sched, &reason)) return true;
    Log::i(QStringLiteral("programare: nu s-a putut salva (") + rawValue(sched) +
           QStringLiteral(") · ") + reason);
    return false;
}

} // namespace

void AutomationFlow::markNow() {
    if (model_.cleanupBlocks() || engineBlocks()) return;
    // A table that could not be read also gives no rows, so it ends in this same error.
    if (Config::read().isEmpty()) {
        model_.setErrorText(model_.fail(QStringLiteral("mark.nocfg"),
                                        ErrCode::engine(QStringLiteral("no-config"))));
        return;
    }
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    model_.setStep(Step::working);
    model_.setProgress(std::nullopt);
    model_.setProgressLabel({});
    // Where the history ends before the run: whatever the engine records comes after it.
    const qint64 before = QFileInfo(Paths::history()).size();
    OutlookWait::ensureRunning([self = QPointer<AutomationFlow>(this), before](bool running) {
        if (!self) return;
        if (!running) {
            self->model_.setErrorText(self->model_.notRunning());
            self->model_.setStep(Step::home);
            return;
        }
        self->engine().run({QStringLiteral("silent")}, [self, before](const QString& answer) {
            if (!self) return;
            // From here the labeling flow takes over, so this branch returns without refreshing
            // the status or setting the step.
            if (answer == QLatin1String("CANCELLED")) {
                self->model_.labeling()->afterCancel();
                return;
            }
            if (const auto refusal = self->model_.engineError(answer)) {
                self->model_.setErrorText(refusal);
            } else if (answer.startsWith(QLatin1String("OK"))) {
                self->model_.setMessage(self->model_.t(QStringLiteral("mark.done")));
                // The engine records a run only when it labeled something.
                bool recorded = false;
                // Reads only what lies past the old end of the history. If the file had 5000 bytes
                // before the run and still has 5000, no event is met and `recorded` stays false.
                History::forEach([&](const HistoryEvent&) { recorded = true; }, before);
                if (!recorded) {
                    QStringList accounts;
                    for (const QString& acc : enabledAccounts(Config::read()))
                        accounts.append(self->model_.accLabel(acc));
                    // Records the run with a count of 0, so that it still shows in the history.
                    // goneLabels also takes an "auto" event as the point where earlier warnings
                    // end.
                    History::append(QStringLiteral("auto"), QStringLiteral("0"), {}, {},
                                    accounts.join(QStringLiteral(", ")));
                }
            } else {
                self->model_.setErrorText(self->model_.unexpected(answer));
            }
            self->model_.health()->refreshStatus();
            self->model_.setStep(Step::home);
        });
    });
}

// With an enabled row the run starts as a simulation in the labeling flow. Otherwise markNow takes
// it, which also reports an empty table.
void AutomationFlow::labelNow() {
    const QList<ConfigRow> rows = Config::read();
    if (std::any_of(rows.begin(), rows.end(), [](const ConfigRow& r) { return r.enabled; }))
        model_.labeling()->startAutomationSimulation(true);
    else
        markNow();
}

void AutomationFlow::resume() {
    if (model_.cleanupBlocks()) return;
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    model_.labeling()->runApplyEngine();
}

// Refreshes the interrupted flag and then calls `then`, which may be empty. The flag is up to date
// by the time `then` runs, and the attention list is rebuilt only when the flag changed.
void AutomationFlow::checkInterrupted(std::function<void(bool)> then) {
    platform::offMain(
        this, [] { return EngineRun::interrupted(); },
        [this, then = std::move(then)](bool interrupted) {
            if (interrupted != interruptedMarking()) {
                setInterruptedMarking(interrupted);
                model_.health()->buildAttention();
            }
            if (then) then(interrupted);
        });
}

// Asks the engine to undo a marking that was cut short. Does nothing when no interruption is known
// or a recovery is already running.
void AutomationFlow::recoverInterrupted() {
    if (!interruptedMarking() || recovering()) return;
    if (!QFileInfo::exists(Paths::inflight())) { // undone meanwhile by another run
        setInterruptedMarking(false);
        model_.health()->buildAttention();
        return;
    }
    model_.setErrorText(std::nullopt);
    model_.setMessage(std::nullopt);
    // Set before the wait, so that a second call stops at the guard above; `finish` has to clear
    // it on each way out, or recovery could not be started again.
    setRecovering(true);
    model_.setStep(Step::working);
    model_.setProgress(std::nullopt);
    model_.setProgressLabel({});
    const auto finish = [](AutomationFlow* self) {
        self->setRecovering(false);
        self->model_.health()->refreshStatus();
        self->model_.setStep(Step::home);
    };
    const auto failed = [](AutomationFlow* self) {
        self->model_.setErrorText(self->model_.fail(QStringLiteral("rec.fail"), ErrCode::recovery));
    };
    OutlookWait::ensureRunning(
        [self = QPointer<AutomationFlow>(this), finish, failed](bool running) {
            if (!self) return;
            if (!running) {
                failed(self);
                finish(self);
                return;
            }
            self->engine().run(
                {QStringLiteral("recover")}, [self, finish, failed](const QString& answer) {
                    if (!self) return;
                    if (answer == QLatin1String("CANCELLED")) {
                        finish(self);
                    } else if (const auto refusal = self->model_.engineError(answer)) {
                        self->model_.setErrorText(refusal);
                        finish(self);
                    } else if (!answer.startsWith(QLatin1String("OK"))) {
                        self->model_.setErrorText(self->model_.unexpected(answer));
                        finish(self);
                    } else {
                        // An "OK" is not taken as proof: the interruption is looked up again, and
                        // if it is still there the recovery counts as failed. `finish` waits for
                        // that lookup, so the working step stays on until the result is known.
                        self->checkInterrupted([self, finish, failed, answer](bool still) {
                            if (!self) return;
                            if (still) {
                                failed(self);
                            } else {
                                // The count is the last tab-separated field: "OK", a tab and "12"
                                // give 12. Without a number there the count shown is 0.
                                const QString last = answer.trimmed().section(u'\t', -1);
                                const qint64 n = Tables::parseInt(last).value_or(0);
                                self->model_.setMessage(
                                    self->model_.t(QStringLiteral("rec.done"),
                                                   {{QStringLiteral("n"), self->model_.num(n)}}));
                            }
                            finish(self);
                        });
                    }
                });
        });
}

// Takes the choice at once and installs it in the background. With m15, h1 and fri chosen quickly,
// m15 is installed, h1 waits and is replaced by fri, and fri is installed next; h1 is skipped.
void AutomationFlow::setScheduleLive(Sched sched) {
    setSchedule(sched);
    model_.setErrorText(std::nullopt);
    // One install at a time: two would rewrite the agent together. The latest choice follows.
    if (resavingSchedule_) {
        queuedSchedule_ = sched;
        return;
    }
    resavingSchedule_ = true;
    platform::offMain(
        this, [sched] { return installSchedule(sched); },
        [this](bool saved) {
            // Must be cleared before the waiting choice is started below, or setScheduleLive would
            // only queue it again and nothing would install it.
            resavingSchedule_ = false;
            if (saved)
                model_.setMessage(model_.t(QStringLiteral("sched.saved")));
            else
                model_.setErrorText(model_.t(QStringLiteral("sched.error")));
            model_.health()->refreshStatus();
            // The exchange empties the queue before the call, so one waiting choice is installed
            // once.
            if (const auto next = std::exchange(queuedSchedule_, std::nullopt))
                setScheduleLive(*next);
        });
}

QString AutomationFlow::nextRunText() const {
    // Works from the schedule in health's status, not from the choice just made with setSchedule.
    // The interval schedules show their name, and only the Friday one has a date to compute.
    switch (model_.health()->status().sched) {
    case Sched::off:
        return QStringLiteral("—");
    case Sched::m15:
    case Sched::h1:
    case Sched::h3:
        return model_.t(key(model_.health()->status().sched));
    case Sched::fri:
        break;
    }
    const auto next = nextFriday11(platform::clock().now());
    if (!next) return model_.t(QStringLiteral("sch.fri"));
    // The medium date and short time of English, as the rest of the program writes dates.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(*next, QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
}

// Installs the schedule that the status already reports once more, without changing the choice.
void AutomationFlow::resaveSchedule() {
    if (resavingSchedule_) return; // one install at a time: both would rewrite the agent
    resavingSchedule_ = true;
    model_.setErrorText(std::nullopt);
    platform::offMain(
        this, [sched = model_.health()->status().sched] { return installSchedule(sched); },
        [this](bool saved) {
            resavingSchedule_ = false;
            model_.setMessage(
                model_.t(saved ? QStringLiteral("sched.saved") : QStringLiteral("sched.error")));
            model_.health()->refreshStatus();
            // A schedule chosen meanwhile is installed now.
            if (const auto next = std::exchange(queuedSchedule_, std::nullopt))
                setScheduleLive(*next);
        });
}
