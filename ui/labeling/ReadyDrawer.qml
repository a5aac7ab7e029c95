import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// The details of one folder beside the list in the standard mode: its name, its place in the
// tree and three counts. Its one action closes it.
Rectangle {
    id: drawer

    required property string folder

    width: 320
    color: Theme.bg

    FolderFacts {
        id: facts
        model: Model
        folder: drawer.folder
    }

    // The drawer lies over the folder list: a click, hover or wheel on its empty spots must not
    // reach the rows underneath.
    MouseArea {
        objectName: "drawerBack"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        width: 1
        height: parent.height
        color: Theme.line
    }
    ColumnLayout {
        x: 24
        y: 8
        width: parent.width - 48
        spacing: 16
        RowLayout {
            Layout.fillWidth: true
            PlainText {
                objectName: "drawerName"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: facts.name
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Typo.sized(22, Font.DemiBold)
                color: Theme.fg
            }
            T.Button {
                id: closeButton
                objectName: "closeButton"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 44
                implicitHeight: 44
                Accessible.name: Model.t("ready.close")
                onClicked: Model.labeling.toggleDrawer(drawer.folder)
                contentItem: Item {
                    Symbol {
                        anchors.centerIn: parent
                        symbol: "xmark"
                        size: 13
                        font.bold: true
                        color: Theme.mute
                    }
                }
                ClickFeel {
                    grow: 1.1
                }
                FocusRing {
                    around: closeButton
                }
            }
        }
        PlainText {
            objectName: "drawerPath"
            visible: facts.parents !== ""
            Layout.fillWidth: true
            text: facts.path
            wrapMode: Text.Wrap
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
        }
        Row {
            spacing: 24
            Repeater {
                model: [
                    { value: facts.total, caption: Model.t("drawer.messages") },
                    { value: facts.toLabel, caption: Model.t("drawer.toLabel") },
                    { value: facts.subfolders, caption: Model.t("drawer.subfolders") }
                ]
                Column {
                    required property var modelData
                    spacing: 2
                    PlainText {
                        objectName: "statValue"
                        text: parent.modelData.value
                        font: Typo.sized(28, Font.Light)
                        color: Theme.fg
                    }
                    PlainText {
                        text: parent.modelData.caption
                        font: Typo.sized(13, Font.Normal)
                        color: Theme.mute
                    }
                }
            }
        }
    }
}
