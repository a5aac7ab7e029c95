#include "foundation/DebugMode.h"

#include "foundation/Log.h"
#include "foundation/State.h"
#include "platform/Clock.h"

#include <mutex>
#include <optional>

namespace DebugMode {
namespace {

constexpr qint64 kCacheMSecs = 2000;

struct Answer {
    qint64 atMSecs;
    bool on;
};

// Held while the settings are evaluated, so concurrent callers see one evaluation and an
// expiry is logged once.
std::mutex cacheMutex;
std::optional<Answer> cache;

double nowSecs() {
    return double(platform::clock().msecsSinceEpoch()) / 1000.0;
}

bool fromSettings() {
    if (State::get(QStringLiteral("debug")) != u"1") return false;
    bool isNumber = false;
    const double until = State::get(QStringLiteral("debugUntil")).toDouble(&isNumber);
    if (!isNumber) return true; // on with no end
    if (!(nowSecs() > until)) return true;
    State::set(QStringLiteral("debug"), QStringLiteral("0"));
    State::set(QStringLiteral("debugUntil"), QString());
    Log::i(QStringLiteral("mod depanare oprit automat (au trecut 24 de ore)"));
    return false;
}

} // namespace

bool on() {
    if (qEnvironmentVariable("DOVANE_DEBUG") == u"1") return true;
    std::lock_guard lock(cacheMutex);
    const qint64 now = platform::clock().msecsSinceEpoch();
    // A clock set back does not keep an old answer alive.
    if (cache && now >= cache->atMSecs && now - cache->atMSecs < kCacheMSecs) return cache->on;
    const bool answer = fromSettings();
    cache = Answer{now, answer};
    return answer;
}

void set(bool on) {
    State::set(QStringLiteral("debug"), on ? QStringLiteral("1") : QStringLiteral("0"));
    State::set(QStringLiteral("debugUntil"),
               on ? QString::number(nowSecs() + hours * 3600, 'f', 3) : QString());
    {
        std::lock_guard lock(cacheMutex);
        cache.reset();
    }
    Log::i(on ? QStringLiteral("mod depanare PORNIT (24 de ore)")
              : QStringLiteral("mod depanare OPRIT"));
}

} // namespace DebugMode
