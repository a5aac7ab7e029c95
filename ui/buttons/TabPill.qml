import QtQuick
import Dovane.Ui

// An account tab: a capsule filled with the accent when selected. It grows under the pointer and
// shows the pointing hand even where the screen has disabled it.
StyledButton {
    id: control

    property bool selected: false
    // the label's look, for a caller that gives the button a richer label
    readonly property color labelColor: selected ? Theme.onacc : Theme.primary
    readonly property font labelFont: Typo.sized(14, Font.DemiBold)

    keyOnFlag: true
    hoverWhileDisabled: true
    topPadding: 8
    bottomPadding: 8
    leftPadding: 14
    rightPadding: 14
    scale: 1 + 0.04 * h
    opacity: down ? 0.8 : 1

    contentItem: PlainText {
        text: control.text
        font: control.labelFont
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: control.selected ? Theme.accent : Theme.alpha(Theme.primary, 0.08 + 0.08 * control.h)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: control.selected
            color: Qt.rgba(1, 1, 1, 0.16 * control.h)
        }
    }
}
