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
            id: key
            objectName: "key"
            text: kv.k
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        Text {
            objectName: "value"
            // The key, the spaces and the least filler stay; the value takes the rest.
            Layout.maximumWidth: Math.max(0, kv.width - key.implicitWidth - 36)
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
