/*
 * Each click replaces the pending delayed task, so a run is judged once, when a full pause passes
 * without another click.
 */
#include "ui/shell/ModeGesture.h"

#include "model/Timers.h"

namespace ModeGesture {

// Counts between and beyond the two ranges, such as 3, 6 or 11, give no mode.
std::optional<AppMode> result(qint64 clicks) {
    if (clicks == 4 || clicks == 5) return AppMode::advanced;
    if (clicks >= 8 && clicks <= 10) return AppMode::pro;
    return std::nullopt;
}

} // namespace ModeGesture

void ClickCounter::click(Done done) {
    ++count_;
    cancel();
    pending_ = new QObject(this);
    timers().after(ModeGesture::pauseMs, pending_, [this, done = std::move(done)] {
        const qint64 n = count_;
        count_ = 0;
        // This task's own owner: released once the task has returned.
        pending_->deleteLater();
        // Cleared before `done` runs, so a click or reset made inside it can't delete the owner of
        // the running task.
        pending_.clear();
        done(ModeGesture::result(n));
    });
}

void ClickCounter::reset() {
    cancel();
    count_ = 0;
}

void ClickCounter::cancel() {
    delete pending_.data();
}
