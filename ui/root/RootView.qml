import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The whole content of the main window: the top bar over the screen of the current step (the
// restore screen while a restore runs), the apply confirmation over it, and the toast on top,
// which lets every click through. Its size is the window's: 900 wide (1180 in the pro mode) and
// the layout height less the title-bar inset; the layout inside keeps the full height, anchored
// to the top.
Item {
    id: root

    property real layoutHeight: 720

    width: rootState.windowWidth
    height: rootState.windowHeight
    implicitWidth: width
    implicitHeight: height
    clip: true

    // Draws the window buttons in the title strip (the window has no frame of its own).
    property bool windowButtons: true

    function reportInset(inset) {
        rootState.reportInset(inset)
    }

    RootState {
        id: rootState
        model: Model
        layoutHeight: root.layoutHeight
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.bg
    }

    TitleStrip {
        id: strip
        width: parent.width
        windowButtons: root.windowButtons
    }

    ColumnLayout {
        width: parent.width
        height: root.layoutHeight
        spacing: 0

        TopBar {
            Layout.fillWidth: true
        }
        Loader {
            id: screen
            objectName: "screen"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 40
            Layout.rightMargin: rootState.trailingPadding
            Layout.topMargin: 4
            Layout.bottomMargin: 24
            sourceComponent: root.screens[rootState.screen] ?? null
        }
    }

    Loader {
        objectName: "confirmation"
        anchors.fill: parent
        active: rootState.confirmation
        sourceComponent: ApplyConfirm {
            objectName: "ApplyConfirm"
        }
    }

    ToastView {
        id: toast
        objectName: "toast"
        // keeps its text while it fades out
        property string shown
        readonly property bool showing: rootState.toast !== ""
        onShowingChanged: if (showing) shown = rootState.toast
        text: showing ? rootState.toast : shown
        visible: opacity > 0
        opacity: showing ? 1 : 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        Behavior on opacity {
            NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
        }
    }

    readonly property var screens: ({
        "HomeView": homeView,
        "AccountPickView": accountPick,
        "ScanProgressView": scanProgress,
        "ReadyView": ready,
        "DoneView": done,
        "ExportView": exportPick,
        "ExportWhereView": exportWhere,
        "ExportDoneView": exportDone,
        "ExportPausedView": exportPaused,
        "ProgressScreen": progress,
        "RestoreScreen": restore
    })

    Component { id: homeView; HomeView {} }
    Component { id: accountPick; AccountPickView {} }
    Component { id: scanProgress; ScanProgressView {} }
    Component { id: ready; ReadyView { objectName: "ReadyView" } }
    Component { id: done; DoneView {} }
    Component { id: exportPick; ExportView {} }
    Component { id: exportWhere; ExportWhereView {} }
    Component { id: exportDone; ExportDoneView {} }
    Component { id: exportPaused; ExportPausedView {} }
    Component {
        id: progress
        ProgressScreen {
            cancelable: rootState.progressCancelable
            anim: rootState.progressAnim
            title: rootState.progressTitle
            note: rootState.progressNote
        }
    }
    Component { id: restore; RestoreScreen {} }
}
