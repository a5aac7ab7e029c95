import QtQuick
import Dovane.Ui

// A key above its value in a pro side card. The value wraps onto at most three lines; a longer
// one is cut in its middle.
Column {
    id: kv

    property string k
    property string v
    property color color: Theme.fg

    width: parent ? parent.width : 0
    spacing: 2

    Text {
        textFormat: Text.PlainText
        objectName: "key"
        width: kv.width
        text: kv.k
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
        elide: Text.ElideRight
    }
    Text {
        id: value
        objectName: "value"
        width: kv.width
        text: TextFit.middle(kv.v, font, width, 3)
        textFormat: Text.PlainText
        font: Typo.sized(15, Font.Normal)
        color: kv.color
        wrapMode: Text.Wrap
    }
}
