#include "platform/SavePanel.h"

#include "platform/HomeFolder.h"
#include "platform/PortalFileChooser.h"
#include "platform/QuickDialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

#include <utility>

namespace platform {
namespace {

// The dialog reports through `answer`, an object the caller gives it.
const char* const kSaveDialogQml = R"(
import QtQuick
import QtQuick.Dialogs

FileDialog {
    required property QtObject answer
    fileMode: FileDialog.SaveFile
    onAccepted: answer.chosen(selectedFile)
    onRejected: answer.chosen("")
}
)";

// Takes the dialog's one answer, hands it to the caller and lets the dialog go.
class SaveAnswer final : public QObject {
    Q_OBJECT
public:
    explicit SaveAnswer(SavePanel::Done done) : done_(std::move(done)) {}
    void attach(QObject* dialog) { dialog_ = dialog; }

    Q_INVOKABLE void chosen(const QUrl& file) {
        if (!done_) return;
        const SavePanel::Done done = std::exchange(done_, nullptr);
        if (dialog_) dialog_->deleteLater();
        deleteLater();
        done(file.isLocalFile() ? std::optional(file.toLocalFile()) : std::nullopt);
    }

private:
    SavePanel::Done done_;
    QPointer<QObject> dialog_;
};

} // namespace

void QuickSavePanel::save(const Request& request, Done done) {
    QWindow* owner =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? ownerWindow() : nullptr;
    if (!owner) {
        done(std::nullopt);
        return;
    }
    auto* answer = new SaveAnswer(std::move(done));
    QQmlComponent component(&quickEngine());
    component.setData(kSaveDialogQml, QUrl(QStringLiteral("qrc:/dovane/platform/SaveDialog.qml")));
    const QString home = realHome();
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("answer"), QVariant::fromValue<QObject*>(answer)},
         {QStringLiteral("title"), request.title},
         {QStringLiteral("parentWindow"), QVariant::fromValue(owner)},
         {QStringLiteral("currentFolder"), QUrl::fromLocalFile(home)},
         {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(home).filePath(request.name))}});
    if (!dialog) {
        answer->chosen(QUrl());
        return;
    }
    answer->attach(dialog);
    // A QML type with no public C++ class: opened by name, and answered as cancelled when the
    // call does not reach it.
    if (!QMetaObject::invokeMethod(dialog, "open")) answer->chosen(QUrl());
}

void PortalSavePanel::save(const Request& request, Done done) {
    const QVariantMap options{{QStringLiteral("current_name"), request.name},
                              {QStringLiteral("modal"), true}};
    const auto askOtherwise = [this, request](Done d) { fallback_.save(request, std::move(d)); };
    if (!askPortalFileChooser(QStringLiteral("SaveFile"), request.title, options, done,
                              askOtherwise))
        askOtherwise(std::move(done));
}

} // namespace platform

#include "SavePanel.moc"
