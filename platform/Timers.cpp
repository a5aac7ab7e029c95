/*
 * Runs callbacks once or repeatedly on Qt timers. Destroying the QObject given as owner drops the
 * connection, so its callback no longer fires; a repeating one also ends when its Ticker is
 * stopped or destroyed.
 */
#include "platform/Timers.h"

#include <QPointer>
#include <QTimer>

namespace {

class QtTicker final : public Ticker {
public:
    QtTicker(int ms, QObject* owner, std::function<void()> fn) {
        timer_.setInterval(ms);
        QObject::connect(&timer_, &QTimer::timeout, owner, std::move(fn));
        timer_.start();
    }
    void stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

} // namespace

void QtTimers::after(int ms, QObject* owner, std::function<void()> fn) {
    QTimer::singleShot(ms, owner, std::move(fn));
}

std::unique_ptr<Ticker> QtTimers::every(int ms, QObject* owner, std::function<void()> fn) {
    return std::make_unique<QtTicker>(ms, owner, std::move(fn));
}
