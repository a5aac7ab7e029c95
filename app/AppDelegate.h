#pragma once
#include <QObject>

#include <chrono>

class QGuiApplication;

// The application's own duties around the window scene: it creates the one model, and once
// launching has finished brings the windows to the front, writes the log's start line (which
// reports an unclean end of the previous run), installs the sleep guard of blocking engines and
// turns SIGTERM and SIGINT into the orderly quit. Quitting cancels every engine, waits a bounded
// time for the off-main workers, then writes the clean end line.
class AppDelegate : public QObject {
public:
    explicit AppDelegate(QGuiApplication& app);

    // The orderly end: engines cancelled, workers waited for (at most `limit`), the end line.
    static void shutDown(std::chrono::milliseconds limit);

private:
    void launched();
};
