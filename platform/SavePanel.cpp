#include "platform/SavePanel.h"

#include "platform/QuickDialogs.h"

#include <QDir>
#include <QUrl>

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

} // namespace

void QuickSavePanel::save(const Request& request, Done done) {
    const QString filter =
        request.filterName + QStringLiteral(" (*.") + request.suffix + QStringLiteral(")");
    runPathDialog(kSaveDialogQml, QStringLiteral("SaveDialog.qml"),
                  {{QStringLiteral("title"), request.title},
                   {QStringLiteral("currentFolder"), QUrl::fromLocalFile(request.folder)},
                   {QStringLiteral("selectedFile"),
                    QUrl::fromLocalFile(QDir(request.folder).filePath(request.fileName))},
                   {QStringLiteral("nameFilters"), QStringList{filter}},
                   {QStringLiteral("defaultSuffix"), request.suffix}},
                  std::move(done));
}

} // namespace platform
