#pragma once
#include "platform/Alerts.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Model;
class QWindow;

// Guards closing the main window, before anything closes: with nothing running, the other
// windows close with it and the program quits as its last window closes; while work runs (a
// restore pass included, not its finished screen) the user is asked first. "Stay" keeps
// everything open and touches no run; "Quit anyway" cancels the engine runs and stops the
// restores, closes the other windows, then quits. A question whose work ended meanwhile stays
// until answered, so a click aimed at it never falls through to the screen behind, and its words
// change to say that quitting stops nothing now (and back, should work start again).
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
    // The question's words for what quitting does now.
    platform::Alert question() const;
    // Gives the open question the words of the moment when what runs changed.
    void reword();
    void closeOthers();

    QPointer<QWindow> window_;
    QPointer<Model> model_;
    Quit quit_;
    bool asking_ = false;
    bool askedRunning_ = false;       // whether the open question speaks of running work
    platform::Alerts::Reword reword_; // of the open question
    bool leaving_ = false;
};
