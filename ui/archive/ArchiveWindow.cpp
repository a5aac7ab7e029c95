/*
 * Ties the archive model, its QML view and the second window together and connects them to the
 * rest of the program. The constructor hooks the model to the main model's account names and
 * cleanup records, then registers the door. show() brings the window up before it prepares the
 * model, and door() packs the operations into callbacks for the application model.
 */
#include "ui/archive/ArchiveWindow.h"

#include "ui/ModelSingleton.h"
#include "ui/window/MainWindowFront.h"

#include <QPointer>
#include <QQmlEngine>

// The view is declared before the window, so it exists when its pointer is passed to QML and is
// destroyed after the window.
ArchiveWindow::ArchiveWindow(QQmlEngine& engine, QObject* parent)
    : QObject(parent),
      window_(engine, QUrl(QStringLiteral("qrc:/Dovane/Ui/archive/ArchiveWindow.qml")), size,
              {{QStringLiteral("archive"), QVariant::fromValue(&view_)}}) {
    if (const QPointer<const Model> shown = ModelSingleton::create(&engine, &engine)) {
        // Accounts named as every screen names them.
        model_.setAccountName(
            [shown](const QString& account) { return shown ? shown->accLabel(account) : account; });
        // A removal, a purge or a restore in the main window: the card's last restore is read
        // again, shown or not.
        connect(shown->cleanup(), &CleanupModel::recordsChanged, &model_,
                &ArchiveModel::refreshReport);
    }
    // Closed, the window keeps everything but its index build.
    connect(&window_, &SecondWindow::closing, &model_, &ArchiveModel::hide);
    Ui::secondWindows().archive = &door_;
}

ArchiveWindow::~ArchiveWindow() {
    // Cleared only while the entry is still this window's own, so another registration is left in
    // place.
    if (Ui::secondWindows().archive == &door_) Ui::secondWindows().archive = nullptr;
}

void ArchiveWindow::show(const std::optional<QString>& root, const std::optional<QString>& query) {
    if (!window_.show()) return;
    // show() runs for each opening; the unique connection keeps one refresh per activation.
    connect(window_.window(), &QWindow::activeChanged, this, &ArchiveWindow::windowActiveChanged,
            Qt::UniqueConnection);
    model_.prepare(root, query);
}

void ArchiveWindow::windowActiveChanged() {
    if (window_.window()->isActive()) model_.refreshReport();
}

void ArchiveWindow::closeIfShowing(const QString& root) {
    if (window_.window() && window_.window()->isVisible() && model_.shows(root)) window_.close();
    model_.stopIndexFor(root);
}

void ArchiveWindow::closeWindow() {
    window_.close();
}

Model::ArchiveDoor ArchiveWindow::door() {
    // The callbacks may outlive the window; they then do nothing, except that the main window
    // still comes forward and indexing reads false.
    const QPointer<ArchiveWindow> self(this);
    return {[self](const std::optional<QString>& root) {
                if (self) self->show(root);
            },
            [self](const QString& root) {
                if (self) self->closeIfShowing(root);
            },
            [self] {
                if (self) self->closeWindow();
                Ui::bringMainForward();
            },
            [self] { return self && self->model_.indexing(); }};
}
