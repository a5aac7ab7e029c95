#include "platform/ProcessTable.h"

#include "platform/ChildProcess.h"

#include <QProcessEnvironment>

#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace platform {

std::optional<QByteArray> ProcpsTable::ps(const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // ps answers at once; one that hangs (a stuck /proc entry) must not hold its caller.
    return runForOutput({QStringLiteral("/bin/ps"), arguments, env.toStringList()},
                        std::chrono::seconds(10));
}

bool isZombie(qint64 pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return false;
    // "pid (name) S ...": the name may hold ")" and spaces, so the state follows the last ")".
    const std::string_view stat(buffer, size_t(n));
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos || close + 2 >= stat.size()) return false;
    const char state = stat[close + 2];
    return state == 'Z' || state == 'X';
}

} // namespace platform
