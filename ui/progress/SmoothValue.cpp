#include "ui/progress/SmoothValue.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCap = 0.995;
constexpr int kTickMs = 100;

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

SmoothValue::SmoothValue(QObject* parent) : QObject(parent), lastTick_(platform::clock().now()) {}

SmoothValue::~SmoothValue() {
    stop();
}

int SmoothValue::percent() const {
    return int(std::trunc(shown_ * 100));
}

void SmoothValue::set(std::optional<double> value, const QDateTime& now) {
    if (!value || !std::isfinite(*value) || *value <= target_ + 0.0001) return;
    if (lastUpdate_) {
        const double elapsed = secondsBetween(*lastUpdate_, now);
        if (elapsed > 0.05) {
            const double instant = (*value - target_) / elapsed;
            rate_ = rate_ == 0 ? instant : 0.5 * instant + 0.5 * rate_;
        }
    }
    lastStep_ = std::max(*value - target_, 0.005);
    target_ = *value;
    lastUpdate_ = now;
}

void SmoothValue::set(std::optional<double> value) {
    set(value, platform::clock().now());
}

void SmoothValue::tick(const QDateTime& now) {
    const double dt = secondsBetween(lastTick_, now);
    lastTick_ = now;
    double current = shown_;
    const double gap = target_ - current;
    if (gap > 0.0005) {
        // A late tick may carry the value past the target; the cap below still holds.
        current += dt * std::min(std::max(rate_, 0.9 * gap), 0.25);
    } else {
        // Runs ahead of the last report by at most 70 % of the last step, and holds there.
        const double ceiling = std::min(target_ + 0.7 * lastStep_, kCap);
        if (current < ceiling) current = std::min(current + dt * 0.6 * rate_, ceiling);
    }
    publish(std::min(kCap, std::max(shown_, current)));
}

void SmoothValue::reset(const QDateTime& now) {
    target_ = 0;
    rate_ = 0;
    lastStep_ = 0.04;
    lastUpdate_.reset();
    lastTick_ = now;
    publish(0);
}

void SmoothValue::reset() {
    reset(platform::clock().now());
}

void SmoothValue::start() {
    stop();
    lastTick_ = platform::clock().now();
    // The ticker names this value as its owner: once the value is gone it never calls back.
    ticker_ = timers().every(kTickMs, this, [this] { tick(platform::clock().now()); });
}

void SmoothValue::stop() {
    if (!ticker_) return;
    ticker_->stop();
    ticker_.reset();
}

void SmoothValue::publish(double value) {
    const bool differs = value != shown_;
    shown_ = value;
    if (differs) emit shownChanged();
    emit changed();
}
