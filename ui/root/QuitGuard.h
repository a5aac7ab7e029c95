#pragma once
#include "platform/Alerts.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Model;
class QWindow;

// Guards closing the main window, before anything closes: idle, the other windows close with it
// and the program quits as its last window closes; while work runs (a restore included) the user
// is asked first. "Stay" keeps everything open and touches no run; "Quit anyway" cancels the
// engine runs and stops the restores, closes the other windows, then quits. A question whose
// work ended meanwhile stays until answered, so a click aimed at it never falls through to the
// screen behind; its answer still holds.
class QuitGuard : public QObject {
public:
    using Quit = std::function<void()>;

    // `quit` ends the program; by default the application's orderly quit.
    QuitGuard(QWindow& mainWindow, Model& model, Quit quit = {});
    ~QuitGuard() override;

    // Work is under way that quitting would stop.
    static bool mustAsk(const Model& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ask();
    void closeOthers();

    QPointer<QWindow> window_;
    QPointer<Model> model_;
    Quit quit_;
    bool asking_ = false;
    bool leaving_ = false;
};
