#include "platform/SavePanel.h"

#include "platform/HomeFolder.h"
#include "platform/PortalFileChooser.h"
#include "platform/QuickDialogs.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <utility>

namespace platform {
namespace {

const char* const kSaveDialogQml = R"(
import QtQuick
import QtQuick.Dialogs

FileDialog {
    signal finished(url file)
    fileMode: FileDialog.SaveFile
    onAccepted: finished(selectedFile)
    onRejected: finished("")
}
)";

QString startFolder(const SavePanel::Request& request) {
    return request.folder.isEmpty() ? realHome() : request.folder;
}

} // namespace

void QuickSavePanel::save(const Request& request, Done done) {
    const QString folder = startFolder(request);
    QVariantMap properties{
        {QStringLiteral("title"), request.title},
        {QStringLiteral("currentFolder"), QUrl::fromLocalFile(folder)},
        {QStringLiteral("selectedFile"), QUrl::fromLocalFile(QDir(folder).filePath(request.name))}};
    if (!request.suffix.isEmpty()) {
        properties.insert(QStringLiteral("nameFilters"),
                          QStringList{request.filterName + QStringLiteral(" (*.") + request.suffix +
                                      QStringLiteral(")")});
        properties.insert(QStringLiteral("defaultSuffix"), request.suffix);
    }
    runPathDialog(kSaveDialogQml, QStringLiteral("SaveDialog.qml"), properties, std::move(done));
}

void PortalSavePanel::save(const Request& request, Done done) {
    QVariantMap options{{QStringLiteral("current_name"), request.name},
                        {QStringLiteral("modal"), true},
                        {QStringLiteral("current_folder"),
                         QByteArray(QFile::encodeName(startFolder(request)) + '\0')}};
    const auto askOtherwise = [this, request](Done d) { fallback_.save(request, std::move(d)); };
    if (!askPortalFileChooser(QStringLiteral("SaveFile"), request.title, options, done,
                              askOtherwise))
        askOtherwise(std::move(done));
}

} // namespace platform
