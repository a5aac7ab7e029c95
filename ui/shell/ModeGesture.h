#pragma once
#include "model/NavTypes.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

// The hidden gesture on the version line: a run of clicks, each less than `pauseMs` after the
// one before, ends `pauseMs` after its last click; 4 or 5 clicks name advanced, 8 to 10 pro.
namespace ModeGesture {

inline constexpr int pauseMs = 700;

std::optional<AppMode> result(qint64 clicks);

} // namespace ModeGesture

// Counts the clicks of one run. The end of a run is one pending delayed task (the model's
// timers), cancelled by a new click or by reset; its completion runs on the main thread.
class ClickCounter : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<AppMode>)>;

    using QObject::QObject;
    void click(Done done);
    void reset();
    qint64 count() const { return count_; }

private:
    void cancel();

    qint64 count_ = 0;
    // Owner of the pending end-of-run task: deleting it cancels the task.
    QPointer<QObject> pending_;
};
