#pragma once
#include <QObject>

class QGuiApplication;

// The application's own duties around the window scene: it creates the one model, and once
// launching has finished brings the windows to the front, writes the log's start line (which
// reports an unclean end of the previous run), installs the sleep guard of blocking engines and
// turns SIGTERM and SIGINT into the orderly quit. Quitting writes the clean end line.
class AppDelegate : public QObject {
public:
    explicit AppDelegate(QGuiApplication& app);

private:
    void launched();
};
