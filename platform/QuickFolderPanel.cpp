#include "platform/OpenPanel.h"
#include "platform/QuickDialogs.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

namespace platform {
namespace {

const char* const kFolderDialogQml = R"(
import QtQuick
import QtQuick.Dialogs

FolderDialog {
    signal finished(url folder)
    onAccepted: finished(selectedFolder)
    onRejected: finished("")
}
)";

// Hands the dialog's answer to the caller once and then lets the dialog go.
class FolderReply final : public QObject {
    Q_OBJECT
public:
    FolderReply(QObject* dialog, OpenPanel::Done done) : QObject(dialog), done_(std::move(done)) {}

public slots:
    void finished(const QUrl& folder) {
        if (!done_) return;
        OpenPanel::Done done = std::move(done_);
        done_ = nullptr;
        parent()->deleteLater();
        done(folder.isLocalFile() ? std::optional(folder.toLocalFile()) : std::nullopt);
    }

private:
    OpenPanel::Done done_;
};

} // namespace

void QuickFolderPanel::choose(const Request& request, Done done) {
    QWindow* owner =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? ownerWindow() : nullptr;
    if (!owner) {
        done(std::nullopt);
        return;
    }
    QQmlComponent component(&quickEngine());
    component.setData(kFolderDialogQml,
                      QUrl(QStringLiteral("qrc:/dovane/platform/FolderDialog.qml")));
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("title"), request.message},
         {QStringLiteral("parentWindow"), QVariant::fromValue(owner)}});
    if (!dialog) {
        done(std::nullopt);
        return;
    }
    if (!request.prompt.isEmpty()) dialog->setProperty("acceptLabel", request.prompt);
    auto* reply = new FolderReply(dialog, std::move(done));
    QObject::connect(dialog, SIGNAL(finished(QUrl)), reply, SLOT(finished(QUrl)));
    // A QML type with no public C++ class: opened by name, and answered as cancelled when the
    // call does not reach it.
    if (!QMetaObject::invokeMethod(dialog, "open")) reply->finished(QUrl());
}

} // namespace platform

#include "QuickFolderPanel.moc"
