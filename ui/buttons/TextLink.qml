import QtQuick
import Dovane.Ui

// A button that reads as a line of coloured text, underlined and at 80 % under the pointer; the
// whole band of at least 44 takes clicks.
StyledButton {
    id: control

    shapeRadius: 4

    property color color: Theme.accent
    property real size: 15

    hoverWhileDisabled: true
    implicitHeight: Math.max(44, implicitContentHeight)
    opacity: lit ? 0.8 : 1

    contentItem: PlainText {
        text: control.text
        font.family: Typo.family
        font.pixelSize: control.size
        font.underline: control.lit
        color: control.color
        verticalAlignment: Text.AlignVCenter
    }
}
