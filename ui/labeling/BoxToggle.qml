import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A check box with its title after it. `toggledTo(on)` reports the user's click; the owner
// decides what `checked` shows.
T.CheckBox {
    id: control

    signal toggledTo(bool on)
    property real size: 14

    padding: 0
    spacing: 6
    implicitWidth: implicitIndicatorWidth + spacing + implicitContentWidth
    implicitHeight: Math.max(implicitIndicatorHeight, implicitContentHeight, 24)
    onClicked: toggledTo(checked)

    indicator: Rectangle {
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: 16
        implicitHeight: 16
        radius: 4
        color: control.checked ? Theme.accent : Theme.bg
        border.width: control.checked ? 0 : 1
        border.color: Theme.dash
        Symbol {
            anchors.centerIn: parent
            visible: control.checked
            symbol: "checkmark"
            size: 12
            font.bold: true
            color: Theme.onacc
        }
    }
    contentItem: PlainText {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: Typo.sized(control.size, Font.Normal)
        color: Theme.mute
        verticalAlignment: Text.AlignVCenter
    }
    ClickFeel {
        grow: 1
        dim: true
    }
    FocusRing {
        around: control
        shapeRadius: 4
    }
}
