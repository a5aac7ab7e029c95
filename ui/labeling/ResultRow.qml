import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// One folder of the result table: its name (cut in the middle, whole in the help tag), then
// the four counts and the label, or the engine's message for a folder that failed as a whole,
// and the status mark; a faint line under it.
Column {
    id: row

    property Item table
    property var entry

    objectName: "resultRow"
    width: parent ? parent.width : 0

    RowLayout {
        width: parent.width
        height: Math.max(34, implicitHeight)
        spacing: 12

        PlainText {
            id: folder
            objectName: "folder"
            Layout.fillWidth: true
            text: row.entry ? row.entry.title : ""
            font: Typo.sized(14, Font.Normal)
            color: Theme.fg
            elide: Text.ElideMiddle
            maximumLineCount: 1
            HelpTip {
                objectName: "folderTip"
                text: folder.text
                shown: folderHover.hovered
            }
            HoverHandler { id: folderHover }
        }
        ResultCount {
            objectName: "found"
            visible: !row.failed
            columnWidth: row.table.wFound
            text: row.entry ? row.entry.found : ""
        }
        ResultCount {
            objectName: "added"
            visible: !row.failed
            columnWidth: row.table.wAdded
            text: row.entry ? row.entry.added : ""
            strong: row.entry ? row.entry.positive : false
        }
        ResultCount {
            objectName: "had"
            visible: !row.failed
            columnWidth: row.table.wHad
            text: row.entry ? row.entry.had : ""
        }
        Item {
            objectName: "labelCell"
            visible: !row.failed
            Layout.preferredWidth: row.table.wLabel
            Layout.preferredHeight: pill.implicitHeight
            LabelPill {
                id: pill
                objectName: "pill"
                visible: text !== ""
                text: row.entry ? row.entry.label : ""
                pillState: "explicit"
                caret: false
                compact: true
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        PlainText {
            objectName: "note"
            visible: row.failed
            Layout.preferredWidth: row.table.wFound + row.table.wAdded + row.table.wHad
                                   + row.table.wLabel + 36
            text: row.entry ? row.entry.note : ""
            font: Typo.sized(13, Font.Normal)
            color: Theme.warnText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Symbol {
            objectName: "mark"
            Layout.preferredWidth: row.table.wState
            horizontalAlignment: Text.AlignHCenter
            size: 15
            symbol: row.warn ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
            color: row.warn ? Theme.warnDot : Theme.okDot
            HelpTip {
                objectName: "markTip"
                text: row.entry ? row.entry.help : ""
                shown: markHover.hovered
            }
            HoverHandler { id: markHover }
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Theme.line
        opacity: 0.6
    }

    readonly property bool failed: entry ? entry.failed : false
    readonly property bool warn: entry ? entry.warn : false
}
