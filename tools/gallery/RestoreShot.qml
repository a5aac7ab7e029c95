import QtQuick
import Dovane.Ui
import Dovane.Gallery

// The main window's restore screen with the restore run in the state DOVANE_GALLERY_STAGE names:
// "working" or "result".
Window {
    width: 900
    height: 720
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: restore"

    RestoreStage {
        id: stage
    }
    RestoreScreen {
        anchors.fill: parent
    }
    Component.onCompleted: stage.enter()
}
