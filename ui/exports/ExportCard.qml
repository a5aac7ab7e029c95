import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The last export's card: how it stands and the actions that make sense in that state. `entry`
// is its row of the export list (`list`, at `row`). No background or outer spacing of its own.
RowLayout {
    id: card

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
            objectName: "lastExportCaption"
            text: card.list ? card.list.title("dash.lastExport") : ""
            font: Typo.caption
            color: Theme.mute
        }
        PlainText {
            objectName: "date"
            text: card.entry ? card.entry.at : ""
            font: Typo.headline
            color: Theme.fg
        }
        ExportStateLine {
            objectName: "stateLine"
            Layout.fillWidth: true
            text: card.entry ? card.entry.main : ""
            tone: card.entry ? card.entry.tone : "secondary"
        }
        ExportBar {
            objectName: "bar"
            visible: card.entry ? card.entry.checking : false
            Layout.fillWidth: true
            Layout.topMargin: 2
            value: card.entry ? card.entry.progress : 0
        }
        PlainText {
            objectName: "hint"
            visible: text !== ""
            Layout.fillWidth: true
            text: card.entry ? card.entry.hint : ""
            font: Typo.caption
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "note"
            visible: text !== ""
            Layout.fillWidth: true
            text: card.entry ? card.entry.note : ""
            font: Typo.caption
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "dest"
            visible: card.entry ? card.entry.showDest : false
            Layout.fillWidth: true
            text: card.entry ? card.entry.dest : ""
            font: Typo.caption
            color: Theme.mute
            elide: Text.ElideMiddle
            maximumLineCount: 1
        }
        PlainText {
            objectName: "openFailed"
            visible: card.entry ? card.entry.openFailed : false
            Layout.fillWidth: true
            text: "⚠ " + (card.list ? card.list.title("exp.openFail") : "")
            font: Typo.callout
            color: Theme.warnText
            wrapMode: Text.Wrap
        }
    }
    Item {
        Layout.minimumWidth: 8
        Layout.preferredWidth: 8
    }
    ExportChipColumn {
        objectName: "actions"
        Layout.alignment: Qt.AlignVCenter
        list: card.list
        row: card.row
        chips: card.entry ? card.entry.chips : []
        more: card.entry ? card.entry.more : false
    }
}
