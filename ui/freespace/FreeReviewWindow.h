#pragma once
#include "ui/window/SecondWindow.h"
#include "ui/window/SecondWindows.h"

#include <QObject>
#include <QPointer>

class CleanupModel;
class Model;
class QQmlEngine;
class QWindow;

// The review window, in which the user chooses what leaves the mail client: one window for the
// program's run, made on first use and reused with its state (selection, marks) as it was.
// Closing it while the free-up flow is in its review stage takes the flow back to its pick
// stage; closing it once a confirmed removal runs leaves the run alone.
class FreeReviewWindow : public QObject, public Ui::WindowDoor {
    Q_OBJECT
public:
    // `engine` is the main window's (the one that serves `model` to QML).
    // The main window's screens reach it through Ui::secondWindows() while it lives.
    FreeReviewWindow(QQmlEngine& engine, Model& model, QObject* parent = nullptr);
    ~FreeReviewWindow() override;

    // Shows the window over the model's free-space controller, in front and active.
    void show() override;
    void close() override;
    bool owns(const QWindow* window) const { return window_.owns(window); }
    const SecondWindow& window() const { return window_; }

private:
    void closing();

    SecondWindow window_;
    QPointer<Model> model_;
    QPointer<CleanupModel> cleanup_; // of the last show
};
