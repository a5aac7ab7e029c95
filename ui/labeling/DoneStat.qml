import QtQuick
import Dovane.Ui

// One total of the labeling result: the number over its name, at least 96 wide.
Column {
    property string value
    property string label

    spacing: 2
    width: Math.max(96, implicitWidth)

    PlainText {
        objectName: "value"
        text: parent.value
        font.family: Typo.family
        font.pixelSize: 22
        font.weight: Font.DemiBold
        color: Theme.fg
    }
    PlainText {
        text: parent.label
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
        maximumLineCount: 1
    }
}
