import QtQuick
import Dovane.Ui

// An outlined capsule of a fixed height (`pillHeight`), for secondary actions. Disabled, it
// keeps its colours and does not react to the pointer.
StyledButton {
    id: control

    property real pillHeight: 36

    keyOnFlag: true
    implicitHeight: pillHeight
    height: pillHeight
    leftPadding: 18
    rightPadding: 18
    scale: 1 + 0.03 * h
    opacity: down ? 0.7 : 1

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(15, Font.Normal)
        color: Theme.fg
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.alpha(Theme.soft, control.h)
        border.width: 1
        border.color: Theme.mix(Theme.dash, Theme.mute, control.h)
    }
}
