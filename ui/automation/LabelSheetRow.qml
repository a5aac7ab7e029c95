import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// One label of the label management sheet: its pill, its folder count, the pen and the remove
// button; while its name is edited, the name field with save and cancel.
Column {
    id: labelRow

    property LabelSheetState sheet
    property var line: ({})
    readonly property bool editing: sheet !== null && sheet.editing === line.key
    readonly property bool live: sheet !== null && sheet.busy === ""

    Item {
        width: labelRow.width
        height: Math.max(48, content.implicitHeight)
        RowLayout {
            id: content
            anchors.fill: parent
            spacing: 10
            C.TextField {
                objectName: "nameField"
                visible: labelRow.editing
                enabled: labelRow.live
                Layout.preferredWidth: 220
                text: labelRow.sheet ? labelRow.sheet.draft : ""
                font: Typo.sized(13, Font.Normal)
                Accessible.name: Model.t("lbl.rename.help")
                onTextEdited: labelRow.sheet.draft = text
                onAccepted: labelRow.sheet.commit(labelRow.line.name)
            }
            IconAction {
                objectName: "save"
                visible: labelRow.editing
                enabled: labelRow.live
                system: "checkmark"
                help: Model.t("lbl.rename.save")
                onClicked: labelRow.sheet.commit(labelRow.line.name)
            }
            IconAction {
                objectName: "cancelEdit"
                visible: labelRow.editing
                enabled: labelRow.live
                system: "xmark"
                help: Model.t("nav.cancel")
                onClicked: labelRow.sheet.cancelEdit()
            }
            LabelPill {
                objectName: "pill"
                visible: !labelRow.editing
                text: labelRow.line.name
                pillState: "explicit"
                caret: false
            }
            PlainText {
                objectName: "folders"
                visible: !labelRow.editing
                text: labelRow.line.folders
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
            }
            Item {
                Layout.fillWidth: true
            }
            IconAction {
                objectName: "pen"
                visible: !labelRow.editing
                enabled: labelRow.live
                system: "pencil"
                help: Model.t("lbl.rename.help")
                onClicked: labelRow.sheet.startEdit(labelRow.line.key)
            }
            IconAction {
                objectName: "remove"
                visible: !labelRow.editing
                enabled: labelRow.live
                system: "xmark"
                help: Model.t("lbl.remove.help")
                danger: true
                onClicked: labelRow.sheet.askRemove(labelRow.line.key)
            }
        }
    }
    Rectangle {
        width: labelRow.width
        height: 1
        color: Theme.line
    }
}
