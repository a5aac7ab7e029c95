/*
 * Turns mount and activation signals into one delayed callback, with `waiting_` marking a pause
 * under way.
 */
#include "export/ExportWatch.h"

#include "platform/Activation.h"
#include "platform/MountWatch.h"

#include <QTimer>

ExportWatch::ExportWatch(std::function<void(bool volume)> onChange, Later later)
    : onChange_(std::move(onChange)), later_(std::move(later)) {
    if (!later_)
        later_ = [](int ms, QObject* owner, std::function<void()> action) {
            QTimer::singleShot(ms, owner, std::move(action));
        };
    connect(&platform::mountWatch(), &platform::MountWatch::changed, this, [this] { event(true); });
    connect(&platform::activation(), &platform::Activation::activated, this,
            [this] { event(false); });
}

void ExportWatch::event(bool volume) {
    if (waiting_) return;
    waiting_ = true;
    later_(coalesceMs, this, [this, volume] {
        // Cleared before the callback, so an event raised inside onChange_ starts a new pause
        // instead of being dropped.
        waiting_ = false;
        onChange_(volume);
    });
}
