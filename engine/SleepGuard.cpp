#include "engine/SleepGuard.h"

#include "engine/Engine.h"
#include "engine/SleepWatch.h"
#include "foundation/Log.h"
#include "platform/RunningApps.h"

#include <QCoreApplication>
#include <QTimer>

SleepGuard::SleepGuard(Later later) : later_(std::move(later)) {
    if (!later_)
        later_ = [](int ms, std::function<void()> action) {
            QTimer::singleShot(ms, QCoreApplication::instance(), std::move(action));
        };
}

void SleepGuard::onSleep() {
    ++epoch_;
    Engine::freezeSync();
    Log::write(QStringLiteral("I"),
               QStringLiteral("somn: procesele de fundal (Free up, măsurare) sunt înghețate"));
}

void SleepGuard::onWake() {
    const qint64 remembered = epoch_;
    later_(wakeDelayMs, [this, remembered] { decide(remembered); });
}

void SleepGuard::decide(qint64 epoch) {
    if (epoch != epoch_) return; // a later sleep began: its wake decides
    if (!platform::runningApps().running(platform::mailClientId).isEmpty()) {
        Engine::thawSync();
        Log::write(QStringLiteral("I"), QStringLiteral("trezire: procesele de fundal redate"));
    } else {
        Engine::haltSync();
        Log::write(QStringLiteral("I"),
                   QStringLiteral("trezire: Outlook nu rulează; procesele de fundal oprite"));
    }
}

SleepWatch& Engine::sleepGuard() {
    // Created on first access and kept for the whole life of the program.
    static SleepGuard* guard = new SleepGuard();
    static SleepWatch* watch = new SleepWatch([] { guard->onSleep(); }, [] { guard->onWake(); });
    return *watch;
}
