import QtQuick
import Dovane.Ui

// A segmented choice between a few titled values; `chosen(value)` reports a click on a segment
// that is not the current one.
Rectangle {
    id: seg

    property var segments: [] // {text, value}
    property int current: 0
    signal chosen(int value)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 30
    radius: 8
    color: Theme.soft
    border.width: 1
    border.color: Theme.line

    Row {
        id: row
        x: 2
        y: 2
        height: parent.height - 4
        Repeater {
            model: seg.segments
            delegate: Rectangle {
                id: cell
                required property var modelData
                readonly property bool on: modelData.value === seg.current
                objectName: "segment-" + modelData.value
                width: label.implicitWidth + 28
                height: row.height
                radius: 6
                color: on ? Theme.bg : "transparent"
                border.width: on ? 1 : 0
                border.color: Theme.line
                PlainText {
                    id: label
                    anchors.centerIn: parent
                    text: cell.modelData.text
                    font: Typo.sized(13, cell.on ? Font.DemiBold : Font.Normal)
                    color: Theme.fg
                }
                TapHandler {
                    onTapped: if (!cell.on) seg.chosen(cell.modelData.value)
                }
                PointerArea {}
            }
        }
    }
}
