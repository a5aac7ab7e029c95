/*
 * Freezes the blocking engines when the system goes to sleep and, some time after the wake, thaws
 * or stops them. Engine::sleepGuard() ties one lasting guard to the power signals: a sleep runs
 * onSleep(), a wake runs onWake(), which leaves the choice to decide() through a timer. These
 * steps share frozen_, epoch_ and the sleep delay, which is worked out again once frozen_ has
 * changed.
 */
#include "engine/SleepGuard.h"

#include "engine/Engine.h"
#include "engine/SleepWatch.h"
#include "foundation/Log.h"
#include "platform/PowerEvents.h"
#include "platform/RunningApps.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// The guards alive now; main thread only.
std::vector<SleepGuard*>& guards() {
    static std::vector<SleepGuard*> all;
    return all;
}

} // namespace

SleepGuard::SleepGuard(Later later) : later_(std::move(later)) {
    if (!later_)
        later_ = [](int ms, std::function<void()> action) {
            QTimer::singleShot(ms, QCoreApplication::instance(), std::move(action));
        };
    guards().push_back(this);
    holdDelayWhileNeeded();
}

SleepGuard::~SleepGuard() {
    std::erase(guards(), this);
}

void SleepGuard::enginesChanged() {
    for (SleepGuard* guard : guards())
        guard->holdDelayWhileNeeded();
}

void SleepGuard::holdDelayWhileNeeded() {
    const bool needed = !frozen_ && Engine::syncRunning();
    // A delay already held is kept, so repeated calls do not ask for a second one.
    if (needed && !delay_)
        delay_ = platform::powerEvents().delaySleep(
            QStringLiteral("Dovane îngheață procesele de fundal înainte de somn"));
    else if (!needed)
        delay_.reset();
}

void SleepGuard::onSleep() {
    ++epoch_;
    frozen_ = true;
    // Must be done before holdDelayWhileNeeded() below, which sees frozen_ and lets the delay go;
    // the other way round the machine could sleep first.
    Engine::freezeSync();
    Log::write(QStringLiteral("I"),
               QStringLiteral("somn: procesele de fundal (Free up, măsurare) sunt înghețate"));
    // Frozen: the sleep may go on.
    holdDelayWhileNeeded();
}

void SleepGuard::onWake() {
    const qint64 remembered = epoch_;
    later_(wakeDelayMs, [this, remembered] { decide(remembered); });
}

void SleepGuard::decide(qint64 epoch) {
    // Sleep 1, wake, sleep 2 within the 5 seconds: the first timer brings 1, epoch_ is 2, and
    // nothing happens.
    if (epoch != epoch_) return; // a later sleep began: its wake decides
    frozen_ = false;
    if (!platform::runningApps().running(platform::mailClientId).isEmpty()) {
        Engine::thawSync();
        Log::write(QStringLiteral("I"), QStringLiteral("trezire: procesele de fundal redate"));
    } else {
        Engine::haltSync();
        Log::write(QStringLiteral("I"),
                   QStringLiteral("trezire: Outlook nu rulează; procesele de fundal oprite"));
    }
    holdDelayWhileNeeded();
}

SleepWatch& Engine::sleepGuard() {
    // Created on first access and kept for the whole life of the program.
    static SleepGuard* guard = new SleepGuard();
    static SleepWatch* watch = new SleepWatch([] { guard->onSleep(); }, [] { guard->onWake(); });
    return *watch;
}
