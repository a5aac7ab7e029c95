import QtQuick
import Dovane.Ui

// One count of the pro folder panel: the number over its name.
Column {
    property string value
    property string label

    spacing: 2

    PlainText {
        objectName: "value"
        text: parent.value
        font.family: Typo.family
        font.pixelSize: 26
        font.weight: Font.Light
        color: Theme.fg
    }
    PlainText {
        text: parent.label
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
    }
}
