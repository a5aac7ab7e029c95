import QtQuick
import Dovane.Ui

// The small tinted capsule button shared by most screens. It shows its hover look and the
// pointing hand even while disabled. `fixedWidth` (when positive) centres the title in a box of
// that width.
StyledButton {
    id: control

    property color tint: Theme.systemAccent
    property real fixedWidth: -1

    hoverWhileDisabled: true
    topPadding: 7
    bottomPadding: 7
    leftPadding: 14
    rightPadding: 14
    implicitWidth: (fixedWidth > 0 ? fixedWidth : implicitContentWidth) + leftPadding + rightPadding
    scale: 1 + 0.03 * h

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(13, Font.DemiBold)
        color: control.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.alpha(control.tint, 0.12 + 0.10 * control.h)
    }
}
