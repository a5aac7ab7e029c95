// The stand-in engine: run as "osascript SCRIPT MODE ARGUMENTS...", like the engine script under
// the system's script runner. Everything after the mode word is an argument of the mode, taken
// as it is (no option parsing). The answer goes to standard output; the exit status is 0.
#include "standin/Faults.h"
#include "standin/Modes.h"
#include "standin/RunContract.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace {

void writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            return;
    }
}

// `bytes` bytes of filler lines.
void flood(int fd, qint64 bytes) {
    const QByteArray line = QByteArray(63, 'x') + '\n';
    for (; bytes >= line.size(); bytes -= line.size())
        writeAll(fd, line);
    writeAll(fd, line.left(bytes));
}

void pause(qint64 ms) {
    timespec left{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv) {
    // Like the script runner, refuse to start without a readable script: nothing on stdout.
    if (argc < 2 || ::access(argv[1], R_OK) != 0) {
        writeAll(2, "osascript: no readable engine script\n");
        return 1;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty()) {
        writeAll(1, "ERR\tother\n");
        return 0;
    }
    const QString mode = args.takeFirst();
    faults() = Faults::load(mode);
    RunContract::setUpSignals(faults().ignoreSigterm);

    // The floods come first, so a run that holds run.lock has written them already.
    if (faults().stderrFlood > 0) flood(2, faults().stderrFlood);
    if (faults().stdoutFlood > 0) flood(1, faults().stdoutFlood);
    RunContract contract;
    if (!contract.acquire(mode)) {
        writeAll(1, "ERR\tbusy\n");
        return 0;
    }
    if (faults().delayMs > 0) pause(faults().delayMs);
    QByteArray answer = (faults().answer ? *faults().answer : Modes::run(mode, args)).toUtf8();
    if (!answer.endsWith('\n')) answer += '\n';
    writeAll(1, answer);
    return 0;
}
