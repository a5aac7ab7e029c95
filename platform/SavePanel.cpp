/*
 * Asks the user for a save path, through the desktop portal or Qt Quick's FileDialog.
 * PortalSavePanel tries the portal and hands the same request to its QuickSavePanel when that is
 * not available. The Qt path goes from saveOver to the dialog, then to an existence check off the
 * main thread, and for a taken name to confirmReplace; refusing the replacement starts saveOver
 * again. The caller's Done is carried through these steps and receives the path or none.
 */
#include "platform/SavePanel.h"

#include "platform/Alerts.h"
#include "platform/HomeFolder.h"
#include "platform/OffMain.h"
#include "platform/PortalFileChooser.h"
#include "platform/QuickDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <QWindow>

#include <utility>

namespace platform {
namespace {

const char* const kSaveDialogQml = R"(
import QtQuick
import QtQuick.Dialogs

FileDialog {
    signal finished(url file)
    fileMode: FileDialog.SaveFile
    acceptLabel: "Save"
    onAccepted: finished(selectedFile)
    onRejected: finished("")
}
)";

QString startFolder(const SavePanel::Request& request) {
    return request.folder.isEmpty() ? realHome() : request.folder;
}

// Asks before an existing file is replaced, as the desktop's own panels do: replacing answers the
// file, cancelling goes back to the panel.
void confirmReplace(const QString& file, const SavePanel::ReplaceQuestion& question,
                    std::function<void(bool replace)> answer) {
    const QFileInfo info(file);
    const auto filled = [&](QString text) {
        return text.replace(QStringLiteral("{f}"), info.fileName())
            .replace(QStringLiteral("{d}"), info.dir().dirName());
    };
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.title = filled(question.title);
    alert.text = filled(question.text);
    // The order matters: the answer below takes button 0 as consent to replace, and
    // firstDestructive marks that same button.
    alert.buttons = {question.replace, question.cancel};
    alert.firstDestructive = true;
    alerts().show(alert,
                  [answer = std::move(answer)](const AlertAnswer& a) { answer(a.button == 0); });
}

void saveOver(QWindow* owner, const SavePanel::Request& request, SavePanel::Done done) {
    const QString folder = startFolder(request);
    QVariantMap properties{
        {QStringLiteral("title"), request.title},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(request.name))}};
    // Suffix csv with filter name CSV gives the filter "CSV (*.csv)"; without a suffix the dialog
    // gets neither a filter nor a default suffix.
    if (!request.suffix.isEmpty()) {
        properties.insert(QStringLiteral("nameFilters"),
                          QStringList{request.filterName + QStringLiteral(" (*.") + request.suffix +
                                      QStringLiteral(")")});
        properties.insert(QStringLiteral("defaultSuffix"), request.suffix);
    }
    // The dialog replaces a file without asking: the question comes after it, once the chosen
    // file was looked up off the main thread (it may lie on a share that stopped answering).
    const auto asked = [owner = QPointer<QWindow>(owner), request,
                        done](const std::optional<QString>& chosen) {
        if (!chosen) return done(std::nullopt);
        offMain(
            nullptr, [file = *chosen] { return QFileInfo(file).exists(); },
            [owner, request, done, file = *chosen](bool taken) {
                if (!taken) return done(file);
                confirmReplace(file, request.replaceQuestion,
                               [owner, request, done, file](bool replace) {
                                   if (replace) return done(file);
                                   // Going back reopens the dialog in the folder and under the
                                   // name the user had just chosen, not the ones first proposed:
                                   // refusing to replace /tmp/b.csv proposes b.csv in /tmp.
                                   SavePanel::Request again = request;
                                   again.folder = QFileInfo(file).path();
                                   again.name = QFileInfo(file).fileName();
                                   // The window may have been destroyed meanwhile; the QPointer
                                   // then yields null instead of a dangling address.
                                   saveOver(owner, again, done);
                               });
            });
    };
    runPathDialog(kSaveDialogQml, QStringLiteral("SaveDialog.qml"), properties, owner, asked);
}

} // namespace

void QuickSavePanel::save(const Request& request, Done done) {
    // ownerWindow is asked only under a QGuiApplication; with a plain QCoreApplication the owner
    // stays null.
    QWindow* owner =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? ownerWindow() : nullptr;
    saveOver(owner, request, std::move(done));
}

void PortalSavePanel::save(const Request& request, Done done) {
    // The portal takes the folder as a byte string in the file system's encoding, ended by a null
    // byte, hence encodeName and the appended zero.
    QVariantMap options{{QStringLiteral("current_name"), request.name},
                        {QStringLiteral("modal"), true},
                        {QStringLiteral("current_folder"),
                         QByteArray(QFile::encodeName(startFolder(request)) + '\0')}};
    // The lambda captures the panel itself, so the panel must outlive any later call of it.
    const auto askOtherwise = [this, request](Done d) { fallback_.save(request, std::move(d)); };
    if (!askPortalFileChooser(QStringLiteral("SaveFile"), request.title, options, done,
                              askOtherwise))
        askOtherwise(std::move(done));
}

} // namespace platform
