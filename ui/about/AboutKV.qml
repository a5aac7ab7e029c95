import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// A key and its value on one line of at least 38, the value cut in its middle when too long;
// a hairline under it.
ColumnLayout {
    id: kv

    property string k
    property string v
    property color color: Theme.fg

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 38
        spacing: 12
        Text {
            textFormat: Text.PlainText
            objectName: "key"
            text: kv.k
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
        // The rest of the line, at least 36 from the key, the value at its end.
        Text {
            objectName: "value"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            horizontalAlignment: Text.AlignRight
            text: kv.v
            textFormat: Text.PlainText
            font: Typo.sized(15, Font.Normal)
            color: kv.color
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }
    }
    Hairline {
        Layout.fillWidth: true
    }
}
