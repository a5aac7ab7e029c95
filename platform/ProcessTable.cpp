#include "platform/ProcessTable.h"

#include "platform/ChildProcess.h"

#include <QProcessEnvironment>

namespace platform {

std::optional<QByteArray> ProcpsTable::ps(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // ps answers at once; one that hangs (a stuck /proc entry) must not hold its caller.
    return runForOutput({QStringLiteral("/bin/ps"), arguments, env.toStringList()},
                        std::chrono::seconds(10));
}

} // namespace platform
