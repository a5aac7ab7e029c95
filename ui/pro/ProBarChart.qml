import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// Bars by month in a side card, each with its value above and its label below; the empty text
// alone when every bar is 0.
ProSideCard {
    id: chart

    // a list model with the roles label, value, barHeight and filled
    property var bars
    property bool empty: true
    property string emptyText

    Text {
        textFormat: Text.PlainText
        objectName: "empty"
        visible: chart.empty
        width: parent.width
        text: chart.emptyText
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    RowLayout {
        objectName: "bars"
        visible: !chart.empty
        width: parent.width
        height: 112
        spacing: 8
        Repeater {
            model: chart.bars
            delegate: ColumnLayout {
                id: column
                required property string label
                required property real value
                required property real barHeight
                required property bool filled
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignBottom
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    objectName: "value"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: column.value === 0 ? "" : String(column.value)
                    font: Typo.sized(10, Font.Normal)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 6
                    color: Theme.mute
                }
                Rectangle {
                    objectName: "bar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: column.barHeight
                    radius: 4
                    color: column.filled ? Theme.ns(0x4C5BD4) : Theme.alpha(Theme.dash, 0.5)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "label"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: column.label
                    font: Typo.sized(10, Font.Normal)
                    color: Theme.mute
                }
            }
        }
    }
}
