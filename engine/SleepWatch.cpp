/*
 * Forwards the power signals `sleeping` and `woke` to the two callbacks; their context object is
 * PowerEvents, not the watch, so the destructor must cut both connections itself through the kept
 * tokens.
 */
#include "engine/SleepWatch.h"

#include "platform/PowerEvents.h"

SleepWatch::SleepWatch(std::function<void()> onSleep, std::function<void()> onWake) {
    platform::PowerEvents& power = platform::powerEvents();
    tokens_[0] = QObject::connect(&power, &platform::PowerEvents::sleeping, &power,
                                  [f = std::move(onSleep)] { f(); });
    tokens_[1] = QObject::connect(&power, &platform::PowerEvents::woke, &power,
                                  [f = std::move(onWake)] { f(); });
}

SleepWatch::~SleepWatch() {
    for (const QMetaObject::Connection& token : tokens_)
        QObject::disconnect(token);
}
