import QtQuick
import Dovane.Ui

// The scan's Stop button: plain text in an outlined capsule, 44 high, the whole capsule
// clickable.
StyledButton {
    id: control

    implicitHeight: 44
    leftPadding: 28
    rightPadding: 28
    opacity: down ? 0.7 : 1

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(17, Font.Normal)
        color: Theme.fg
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.alpha(Theme.soft, control.h)
        border.width: 1
        border.color: Theme.dash
    }
}
