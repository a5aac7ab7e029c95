#include "platform/KeepAwake.h"

namespace platform {

std::unique_ptr<KeepAwake::Hold> LogindKeepAwake::begin(const QString& reason) {
    // Idle sleep only, and blocked: a suspend the user asks for still happens.
    return logindInhibit(busName_, QStringLiteral("idle"), reason, QStringLiteral("block"));
}

} // namespace platform
