import QtQuick
import Dovane.Ui

// The review window: its controller (FreeReviewWindow) makes it once and shows it again.
Window {
    id: reviewWindow

    title: Model.t("fr.window")
    minimumWidth: 900
    minimumHeight: 600
    color: Theme.bg

    FreeReviewRootView {
        objectName: "reviewRoot"
        anchors.fill: parent
        onCloseRequested: reviewWindow.close()
    }
}
