#pragma once
// A run in a child process, so that it can end at any point as a killed program would, while the
// test goes on in the parent with what the child left on disk.
#include <QString>

#include <functional>

#include <sys/types.h>

namespace crash {

enum class Ending {
    finished, // the work returned
    killed,   // it ended at a kill point (crash::die), or by a signal
    failed,   // it threw, or the child ended otherwise
};

QString endingText(Ending ending);

// The work runs in a forked child from construction on. The child never returns into the test:
// it ends with _exit, so nothing of the parent (atexit handlers, buffered output) runs twice.
// Check nothing in the work with test assertions: the parent never sees them; leave traces on
// disk. A child still running at destruction is killed and reaped.
class ForkedChild {
public:
    explicit ForkedChild(const std::function<void()>& work);
    ~ForkedChild();
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    // Kills the child with SIGKILL, as a crash of the program would.
    void kill();
    // Waits for the child's end (once; later calls give the same).
    Ending wait();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    Ending ending_ = Ending::failed;
};

// Runs the work in a forked child and waits for it.
Ending runForked(const std::function<void()>& work);

} // namespace crash
