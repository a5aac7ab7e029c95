import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// A key above its value, the value wrapping onto as many lines as it needs; a hairline under.
ColumnLayout {
    id: kv

    property string k
    property string v

    spacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 4
        Text {
            textFormat: Text.PlainText
            objectName: "key"
            Layout.fillWidth: true
            text: kv.k
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "value"
            Layout.fillWidth: true
            text: kv.v
            textFormat: Text.PlainText
            font: Typo.sized(14, Font.Normal)
            color: Theme.fg
            wrapMode: Text.Wrap
        }
    }
    Hairline {
        Layout.fillWidth: true
    }
}
