#include "platform/OpenPanel.h"
#include "platform/QuickDialogs.h"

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

} // namespace

void QuickFolderPanel::choose(const Request& request, Done done) {
    QVariantMap properties{{QStringLiteral("title"), request.message}};
    if (!request.prompt.isEmpty()) properties.insert(QStringLiteral("acceptLabel"), request.prompt);
    runPathDialog(kFolderDialogQml, QStringLiteral("FolderDialog.qml"), properties,
                  std::move(done));
}

} // namespace platform
