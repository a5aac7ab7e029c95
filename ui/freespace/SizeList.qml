import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// One list of the size report: its title, then per row its name, messages and size, and a bar
// of its share of the account's total (never narrower than 2).
ColumnLayout {
    id: list

    property string title
    property alias rows: repeater.model

    spacing: 6

    Text {
        textFormat: Text.PlainText
        Layout.topMargin: 6
        text: list.title
        font: Typo.sized(19, Font.DemiBold)
        color: Theme.fg
    }
    // A positioner: rows come and go with each measurement, and a layout would keep one that is
    // gone in its arrangement until its next frame.
    Column {
        id: entries
        visible: repeater.count > 0
        Layout.fillWidth: true
        spacing: list.spacing
        Repeater {
            id: repeater
            delegate: ColumnLayout {
                id: entry
                required property string name
                required property string counts
                required property real share
                objectName: "sizeRow"
                width: entries.width
                spacing: 3
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        objectName: "sizeName"
                        Layout.fillWidth: true
                        text: entry.name
                        textFormat: Text.PlainText
                        font: Typo.sized(14, Font.Normal)
                        color: Theme.fg
                        maximumLineCount: 1
                        elide: Text.ElideMiddle
                    }
                    Item {
                        Layout.preferredWidth: 8
                    }
                    EvenDigits {
                        objectName: "sizeCounts"
                        text: entry.counts
                        font: Typo.sized(13, Font.Normal)
                        color: Theme.mute
                    }
                }
                Item {
                    objectName: "sizeStrip"
                    Layout.fillWidth: true
                    implicitHeight: 4
                    Rectangle {
                        objectName: "sizeBar"
                        height: parent.height
                        width: Math.max(parent.width * entry.share, 2)
                        radius: 2
                        color: Theme.alpha(Theme.accent, 0.55)
                    }
                }
            }
        }
    }
}
