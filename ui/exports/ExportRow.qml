import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// An earlier export: its date, state, the note of its last full check, its destination and,
// while its folder is there or being checked, its buttons. `entry` is its row of the export list
// (`list`, at `row`). No background or outer spacing of its own.
RowLayout {
    id: exportRow

    property ExportList list
    property int row: -1
    property var entry

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.alignment: Qt.AlignVCenter
        spacing: 5

        PlainText {
            objectName: "date"
            text: exportRow.entry ? exportRow.entry.at : ""
            font: Typo.headline
            color: Theme.fg
        }
        ExportStateLine {
            objectName: "stateLine"
            Layout.fillWidth: true
            text: exportRow.entry ? exportRow.entry.main : ""
            tone: exportRow.entry ? exportRow.entry.tone : "secondary"
        }
        PlainText {
            objectName: "hint"
            visible: text !== ""
            Layout.fillWidth: true
            text: exportRow.entry ? exportRow.entry.hint : ""
            font: Typo.caption
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        ExportBar {
            objectName: "bar"
            visible: exportRow.entry ? exportRow.entry.checking : false
            Layout.fillWidth: true
            Layout.topMargin: 2
            value: exportRow.entry ? exportRow.entry.progress : 0
        }
        PlainText {
            objectName: "note"
            visible: text !== ""
            Layout.fillWidth: true
            text: exportRow.entry ? exportRow.entry.note : ""
            font: Typo.caption
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "dest"
            Layout.fillWidth: true
            text: exportRow.entry ? exportRow.entry.dest : ""
            font: Typo.caption
            color: Theme.mute
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
    }
    Item {
        Layout.minimumWidth: 8
        Layout.preferredWidth: 8
    }
    ExportChipColumn {
        objectName: "actions"
        visible: chips.length > 0
        Layout.alignment: Qt.AlignVCenter
        list: exportRow.list
        row: exportRow.row
        chips: exportRow.entry ? exportRow.entry.chips : []
        more: exportRow.entry ? exportRow.entry.more : false
    }
}
