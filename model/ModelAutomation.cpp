/*
 * Runs labeling on demand, recovers an interrupted marking run and installs the schedule. Marking
 * and recovery follow one path: clear the old texts, show the working step, get Outlook through
 * ensureOutlook, run the engine with one command word, then turn its answer into an error or a
 * message and go home. Schedule installs happen off the main thread, one at a time, and share the
 * resavingSchedule flag and the one-place queuedSchedule. The engine callbacks hold a QPointer and
 * return when the model is gone.
 */
#include "engine/EngineRun.h"
#include "engine/Scheduler.h"
#include "foundation/ErrCode.h"
#include "foundation/ErrorLog.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/TableReading.h"
#include "model/Model.h"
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
        if (row.enabled && !row.acc.isEmpty() && !out.contains(row.acc)) out.append(row.acc);
    return out;
}

// The next Friday 11:00 strictly after `now`, in local time.
std::optional<QDateTime> nextFriday11(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    // Day 7 is included for a Friday at or after 11:00. At 10:59 on a Friday, day 0 gives 11:00
    // today; at 11:00 sharp the strict comparison rejects today, and day 7 gives the same hour
    // next week.
    for (int days = 0; days <= 7; ++days) {
        const QDate date = local.date().addDays(days);
        if (date.dayOfWeek() != Qt::Friday) continue;
        const QDateTime at(date, QTime(11, 0));
        if (at.isValid() && at > local) return at;
    }
    // Reached when no candidate was valid, so callers need a text without a date.
    return std::nullopt;
}

} // namespace

// Labels by the saved rows without a simulation first. Without any rows it reports mark.nocfg and
// leaves the current step as it is, since nothing was started.
void Model::markNow() {
    if (cleanupBlocks()) return;
    if (Config::read().isEmpty()) {
        setErrorText(
            fail(QStringLiteral("mark.nocfg"), ErrCode::engine(QStringLiteral("no-config"))));
        return;
    }
    setErrorText(std::nullopt);
    setMessage(std::nullopt);
    setStep(Step::working);
    setProgress(std::nullopt);
    setProgressLabel({});
    // Taken before the engine starts, because the answer handler compares sizes: 12 records before
    // and 12 after mean that the engine added none.
    const qsizetype before = History::read().size();
    ensureOutlook([self = QPointer<Model>(this), before](bool running) {
        if (!self) return;
        if (!running) {
            self->setErrorText(self->notRunning());
            self->setStep(Step::home);
            return;
        }
        self->engine_.run({QStringLiteral("silent")}, [self, before](const QString& answer) {
            if (!self) return;
            // A cancelled run leaves here through afterCancel(), so the status refresh and the
            // return home at the end are skipped.
            if (answer == QLatin1String("CANCELLED")) {
                self->afterCancel();
                return;
            }
            if (const auto refusal = self->engineError(answer)) {
                self->setErrorText(refusal);
            } else if (answer.startsWith(QLatin1String("OK"))) {
                self->setMessage(self->t(QStringLiteral("mark.done")));
                // The engine records a run only when it labeled something.
                if (History::read().size() == before) {
                    QStringList accounts;
                    for (const QString& acc : enabledAccounts(Config::read()))
                        accounts.append(self->accLabel(acc));
                    // Adds the record that the engine left out, with a count of 0 and the shown
                    // names of the enabled accounts, so a run that found nothing still leaves a
                    // trace.
                    History::append(QStringLiteral("auto"), QStringLiteral("0"), {}, {},
                                    accounts.join(QStringLiteral(", ")));
                }
            } else {
                self->setErrorText(self->unexpected(answer));
            }
            self->health()->refreshStatus();
            self->setStep(Step::home);
        });
    });
}

// With at least one enabled row the run goes through a simulation first. Otherwise markNow() takes
// over, which also covers the empty table with its error text.
void Model::labelNow() {
    const QList<ConfigRow> rows = Config::read();
    if (std::any_of(rows.begin(), rows.end(), [](const ConfigRow& r) { return r.enabled; }))
        startAutomationSimulation(true);
    else
        markNow();
}

void Model::resume() {
    if (cleanupBlocks()) return;
    setErrorText(std::nullopt);
    setMessage(std::nullopt);
    runApplyEngine();
}

// Looks for an interrupted marking off the main thread and brings the model's flag in line,
// rebuilding the attention only when the flag changes. `then` may be empty; when given, it runs
// after the flag is set and also when nothing changed.
void Model::checkInterrupted(std::function<void(bool)> then) {
    platform::offMain(
        this, [] { return EngineRun::interrupted(); },
        [this, then = std::move(then)](bool interrupted) {
            if (interrupted != interruptedMarking()) {
                setInterruptedMarking(interrupted);
                health()->buildAttention();
            }
            if (then) then(interrupted);
        });
}

// Has the engine recover an interrupted marking and asks checkInterrupted() again before reporting
// success, because an OK answer alone does not show that nothing is left. While the model lives,
// each way out after setRecovering(true) goes through finish; a flag left set would block later
// calls.
void Model::recoverInterrupted() {
    if (!interruptedMarking() || recovering()) return;
    if (!QFileInfo::exists(Paths::inflight())) { // undone meanwhile by another run
        setInterruptedMarking(false);
        health()->buildAttention();
        return;
    }
    setErrorText(std::nullopt);
    setMessage(std::nullopt);
    setRecovering(true);
    setStep(Step::working);
    setProgress(std::nullopt);
    setProgressLabel({});
    // Both helpers capture nothing and take the model as an argument, so they can be copied into
    // the nested callbacks and called there once the pointer has been checked.
    const auto finish = [](Model* self) {
        self->setRecovering(false);
        self->health()->refreshStatus();
        self->setStep(Step::home);
    };
    const auto failed = [](Model* self) {
        self->setErrorText(self->fail(QStringLiteral("rec.fail"), ErrCode::recovery));
    };
    ensureOutlook([self = QPointer<Model>(this), finish, failed](bool running) {
        if (!self) return;
        if (!running) {
            failed(self);
            finish(self);
            return;
        }
        self->engine_.run(
            {QStringLiteral("recover")}, [self, finish, failed](const QString& answer) {
                if (!self) return;
                // A cancel is no error: no text is set, and the interrupted mark stays so that
                // recovery can be started again.
                if (answer == QLatin1String("CANCELLED")) {
                    finish(self);
                } else if (const auto refusal = self->engineError(answer)) {
                    self->setErrorText(refusal);
                    finish(self);
                } else if (!answer.startsWith(QLatin1String("OK"))) {
                    self->setErrorText(self->unexpected(answer));
                    finish(self);
                } else {
                    self->checkInterrupted([self, finish, failed, answer](bool still) {
                        if (!self) return;
                        if (still) {
                            failed(self);
                        } else {
                            // The count is the text after the last tab, trimmed of the line end:
                            // an answer of OK, tab, 17 gives 17. A field that is no number counts
                            // as 0.
                            const QString last = answer.trimmed().section(u'\t', -1);
                            const qint64 n = Tables::parseInt(last).value_or(0);
                            self->setMessage(self->t(QStringLiteral("rec.done"),
                                                     {{QStringLiteral("n"), self->num(n)}}));
                        }
                        finish(self);
                    });
                }
            });
    });
}

// The choice is set in the model at once, before the install has succeeded; the refreshed status
// then tells what is really in place.
void Model::setScheduleLive(Sched sched) {
    setSchedule(sched);
    setErrorText(std::nullopt);
    // One install at a time: two would rewrite the agent together. The latest choice follows.
    if (resavingSchedule) {
        // A later choice overwrites the waiting one: picking h1, h3 and fri during one install
        // leaves just fri to be installed next.
        queuedSchedule = sched;
        return;
    }
    resavingSchedule = true;
    platform::offMain(
        this, [sched] { return Scheduler::install(sched); },
        [this](bool saved) {
            // Cleared before the queue is looked at; otherwise the call below would find the flag
            // set and put its own choice back in the queue.
            resavingSchedule = false;
            if (saved)
                setMessage(t(QStringLiteral("sched.saved")));
            else
                setErrorText(t(QStringLiteral("sched.error")));
            health()->refreshStatus();
            // The exchange empties the queue before the call, so a waiting choice is installed
            // once.
            if (const auto next = std::exchange(queuedSchedule, std::nullopt))
                setScheduleLive(*next);
        });
}

// Goes by the schedule in the health status, not by the choice set in the model. The interval
// schedules show their name, and the Friday one is turned into a date.
QString Model::nextRunText() const {
    switch (health()->status().sched) {
    case Sched::off:
        return QStringLiteral("—");
    case Sched::m15:
    case Sched::h1:
    case Sched::h3:
        return t(key(health()->status().sched));
    case Sched::fri:
        break;
    }
    // The time comes from the platform clock, the source nextFriday11() is measured against;
    // without a result the plain name of the schedule is shown.
    const auto next = nextFriday11(platform::clock().now());
    if (!next) return t(QStringLiteral("sch.fri"));
    // The medium date and short time of English, as the rest of the program writes dates.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(*next, QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
}

// Installs again the schedule that the status reports, for instance when its agent is stale.
void Model::resaveSchedule() {
    if (resavingSchedule) return; // one install at a time: both would rewrite the agent
    resavingSchedule = true;
    setErrorText(std::nullopt);
    // The schedule is read here and copied into the worker's function, so the worker does not
    // touch the model.
    platform::offMain(
        this, [sched = health()->status().sched] { return Scheduler::install(sched); },
        [this](bool saved) {
            resavingSchedule = false;
            setMessage(t(saved ? QStringLiteral("sched.saved") : QStringLiteral("sched.error")));
            health()->refreshStatus();
            // A schedule chosen meanwhile is installed now.
            if (const auto next = std::exchange(queuedSchedule, std::nullopt))
                setScheduleLive(*next);
        });
}
