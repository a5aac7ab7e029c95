import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The scan result: every scanned folder with the label it will get, and the way to apply them.
// The pro mode has a layout of its own; the standard and advanced modes share this one.
Item {
    id: view

    ReadyState {
        id: readyState
        model: Model
    }

    Loader {
        anchors.fill: parent
        sourceComponent: readyState.mode === "pro" ? proLayout : standardLayout
    }

    Component {
        id: proLayout
        ProReadyView {}
    }

    Component {
        id: standardLayout
        ColumnLayout {
            objectName: "standardLayout"
            spacing: 0

            ErrorNotice {
                objectName: "errorBanner"
                visible: readyState.errorText !== ""
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: readyState.errorText
                tone: Tone.Warn
            }
            RowLayout {
                Layout.fillWidth: true
                PlainText {
                    objectName: "scanLine"
                    Layout.fillWidth: true
                    text: readyState.scanLine
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.mute
                }
                BoxToggle {
                    objectName: "hideLabeled"
                    visible: readyState.hideText !== ""
                    text: readyState.hideText
                    checked: Model.labeling.hideLabeled
                    onToggledTo: on => Model.labeling.hideLabeled = on
                }
            }
            PlainText {
                objectName: "title"
                Layout.topMargin: 10
                text: readyState.title
                font.family: Typo.family
                font.pixelSize: 40
                font.weight: Font.DemiBold
                font.letterSpacing: -1
                color: Theme.fg
            }
            RowLayout {
                Layout.topMargin: 4
                Layout.fillWidth: true
                PlainText {
                    text: Model.t("ready.sub")
                    font: Typo.sized(17, Font.Normal)
                    color: Theme.mute
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 12
                }
                OptionsSwitch {}
            }
            SimBanner {
                visible: readyState.simText !== ""
                Layout.topMargin: 8
                Layout.fillWidth: true
                text: readyState.simText
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 10
                clip: true
                ReadyList {
                    id: folders
                    objectName: "folderList"
                    anchors.fill: parent
                }
                Loader {
                    id: drawerSlot
                    objectName: "drawerSlot"
                    readonly property string folder: readyState.drawer
                    // keeps showing the last folder while it slides out
                    property string shown
                    onFolderChanged: if (folder !== "") shown = folder
                    active: shown !== ""
                    height: parent.height
                    width: 320
                    x: folder !== "" ? parent.width - width : parent.width
                    Behavior on x {
                        NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
                    }
                    onXChanged: if (folder === "" && x >= parent.width) shown = ""
                    sourceComponent: ReadyDrawer {
                        objectName: "drawer"
                        folder: drawerSlot.shown
                    }
                }
            }
            ReadyFooter {
                Layout.topMargin: 12
                Layout.fillWidth: true
            }
        }
    }
}
