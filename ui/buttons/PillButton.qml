import QtQuick
import Dovane.Ui

// A small tinted capsule with accent text, for secondary actions. Disabled, it keeps its colours
// and does not react to the pointer.
StyledButton {
    id: control

    topPadding: 8
    bottomPadding: 8
    leftPadding: 16
    rightPadding: 16
    scale: 1 + 0.04 * h

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(14, Font.DemiBold)
        color: Theme.accent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.alpha(Theme.accent, control.down ? 0.30 : 0.12 + 0.10 * control.h)
    }
}
