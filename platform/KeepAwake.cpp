#include "platform/KeepAwake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

namespace platform {
namespace {

// The descriptor's copy closes when the last holder lets go, which ends the inhibition.
class InhibitHold final : public KeepAwake::Hold {
public:
    explicit InhibitHold(QDBusUnixFileDescriptor fd) : fd_(std::move(fd)) {}

private:
    QDBusUnixFileDescriptor fd_;
};

constexpr int callTimeoutMs = 2000;

} // namespace

std::unique_ptr<KeepAwake::Hold> LogindKeepAwake::begin(const QString& reason) {
    QDBusConnection bus =
        busName_.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(busName_);
    if (!bus.isConnected()) return std::make_unique<InhibitHold>(QDBusUnixFileDescriptor());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << QStringLiteral("Dovane") << reason
         << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, callTimeoutMs);
    return std::make_unique<InhibitHold>(reply.isValid() ? reply.value()
                                                         : QDBusUnixFileDescriptor());
}

} // namespace platform
