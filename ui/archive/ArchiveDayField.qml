import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// One day of the custom range, typed as year-month-day: each complete, real day is handed on
// at once; anything else waits for more typing and changes nothing.
Row {
    id: field

    property string label
    property string day
    signal picked(string day)

    spacing: 10

    Text {
        textFormat: Text.PlainText
        width: 44
        anchors.verticalCenter: parent.verticalCenter
        text: field.label
        font: Typo.sized(13, Font.Normal)
        color: Theme.fg
    }
    C.TextField {
        objectName: "dayText"
        width: field.width - 54
        height: 30
        text: field.day
        inputMask: "9999-99-99"
        font: Typo.sized(13, Font.Normal)
        color: Theme.fg
        background: Rectangle {
            radius: 6
            color: Theme.bg
            border.width: 1
            border.color: parent.activeFocus ? Theme.accent : Theme.dash
        }
        onTextEdited: field.picked(text)
    }
}
