/*
 * Takes a logind inhibitor lock without making the caller wait. logindInhibit returns a hold at
 * once while a worker makes the D-Bus call; the answer and the hold meet in a shared slot. The
 * inhibition lasts as long as the descriptor in that slot stays open.
 */
#include "platform/LogindInhibit.h"

#include "platform/OffMain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <mutex>

namespace platform {
namespace {

constexpr int callTimeoutMs = 2000;

// Where the descriptor lands once logind answered; the hold and the answer share it.
struct Slot {
    // Guards both fields below, since the hold may be destroyed on a different thread from the one
    // that delivers the descriptor.
    std::mutex mutex;
    bool released = false;
    QDBusUnixFileDescriptor fd;
};

class LogindHold final : public Inhibition {
public:
    explicit LogindHold(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
    ~LogindHold() override {
        std::lock_guard lock(slot_->mutex);
        // Set under the lock so that an answer still on its way finds the hold gone and does not
        // store its descriptor.
        slot_->released = true;
        slot_->fd = QDBusUnixFileDescriptor(); // the last copy closes: the inhibition ends
    }

private:
    std::shared_ptr<Slot> slot_;
};

QDBusUnixFileDescriptor inhibit(const QString& busName, const QString& what, const QString& why,
                                const QString& mode) {
    QDBusConnection bus =
        busName.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(busName);
    if (!bus.isConnected()) return {};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << what << QStringLiteral("Dovane") << why << mode;
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, callTimeoutMs);
    // An error, a refusal or a timeout after two seconds gives an invalid descriptor, which holds
    // nothing.
    return reply.isValid() ? reply.value() : QDBusUnixFileDescriptor();
}

} // namespace

std::unique_ptr<Inhibition> logindInhibit(const QString& busName, const QString& what,
                                          const QString& why, const QString& mode) {
    auto slot = std::make_shared<Slot>();
    offMain(
        nullptr, [=] { return inhibit(busName, what, why, mode); },
        [slot](QDBusUnixFileDescriptor fd) {
            std::lock_guard lock(slot->mutex);
            // Once the hold is gone nobody would clear the slot, so a late descriptor is left to
            // close with this parameter.
            if (!slot->released) slot->fd = std::move(fd);
        });
    return std::make_unique<LogindHold>(slot);
}

} // namespace platform
