import QtQuick
import Dovane.Ui

// The outcome of a history row at the end of its line: a coloured dot and word, aligned to the
// end of a 110-wide box; the box stays blank without a word.
Item {
    id: mark

    property string text
    property string tone: "mute"

    implicitWidth: 110
    implicitHeight: 18

    ProToneColor {
        id: toneColor
        tone: mark.tone
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        visible: mark.text !== ""
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: toneColor.color
        }
        Text {
            textFormat: Text.PlainText
            objectName: "word"
            anchors.verticalCenter: parent.verticalCenter
            text: mark.text
            font: Typo.sized(13, Font.Normal)
            color: toneColor.color
        }
    }
}
