import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A switch-style toggle with its label first. `toggledTo(on)` reports the user's choice; the
// owner decides what `checked` shows.
T.Switch {
    id: control

    signal toggledTo(bool on)

    padding: 0
    spacing: 10
    rightPadding: indicator.width + spacing
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(indicator.height, implicitContentHeight)
    onToggled: toggledTo(checked)

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(13, Font.DemiBold)
        color: Theme.fg
        verticalAlignment: Text.AlignVCenter
    }
    indicator: Rectangle {
        x: control.width - width
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 22
        radius: 11
        color: control.checked ? Theme.swon : Theme.alpha(Theme.systemGray, 0.35)
        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            y: 2
            width: 18
            height: 18
            radius: 9
            color: "white"
        }
    }
    PointerArea {
        pointing: control.enabled
    }
    FocusRing {
        around: control
    }
}
