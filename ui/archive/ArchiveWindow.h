#pragma once
#include "archive/ArchiveModel.h"
#include "model/Model.h"
#include "ui/archive/ArchiveView.h"
#include "ui/window/SecondWindow.h"
#include "ui/window/SecondWindows.h"

#include <QObject>
#include <QString>

#include <optional>

class QQmlEngine;
class QWindow;

// The archive window and the one archive model behind it, both kept for the program's run.
// Every screen that opens an export in the archive comes here; moving, deleting or restoring an
// export gets the window out of the way first.
class ArchiveWindow : public QObject {
    Q_OBJECT
public:
    static constexpr QSize size{1240, 780};

    // Registered as the program's archive window while it lives.
    explicit ArchiveWindow(QQmlEngine& engine, QObject* parent = nullptr);
    ~ArchiveWindow() override;

    // Shows the window (made on first use) on the export `root`, searching for `query` when one
    // is given; without a root, on the export shown before, else the newest.
    void show(const std::optional<QString>& root = std::nullopt,
              const std::optional<QString>& query = std::nullopt);
    // Closes the window when it shows the export folder `root` (in any spelling); in any case
    // no index build reads that folder afterwards.
    void closeIfShowing(const QString& root);
    // Closes the window when it exists; its index build stops.
    void closeWindow();
    bool owns(const QWindow* window) const { return window_.owns(window); }
    QQuickWindow* window() const { return window_.window(); }
    ArchiveModel& model() { return model_; }

    // What the application model asks of the window: showing it, closing it before a folder
    // moves, and getting it out of the way of a restore (the main window comes forward).
    Model::ArchiveDoor door();

private slots:
    // Back to the window, perhaps after a removal or a restore in the main window: the card's
    // last restore is read again.
    void windowActiveChanged();

private:
    // What the main window's screens reach through the registry: the window without an export
    // chosen, and its close.
    class Door : public Ui::WindowDoor {
    public:
        explicit Door(ArchiveWindow& window) : window_(window) {}
        void show() override { window_.show(); }
        void close() override { window_.closeWindow(); }

    private:
        ArchiveWindow& window_;
    };

    ArchiveModel model_;
    ArchiveView view_{model_};
    SecondWindow window_;
    Door door_{*this};
};
