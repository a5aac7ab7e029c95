import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A check box with its label: a rounded square, filled with the accent and a check mark while
// ticked, and the label beside it, on one line or, with `wrap`, on as many as it needs beside a
// box on its first line. Label texts are shown as written, never as markup. It shows `tick` and
// asks for a change with tickRequested; the owner of the value decides.
T.CheckBox {
    id: control

    property bool tick
    property bool wrap: false
    signal tickRequested(bool on)

    checked: tick
    onToggled: {
        const on = checked
        checked = Qt.binding(() => control.tick)
        tickRequested(on)
    }

    spacing: 8
    padding: 2
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight, implicitIndicatorHeight) + topPadding + bottomPadding
    font: Typo.sized(15, Font.DemiBold)

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.wrap ? 1 : (control.availableHeight - height) / 2)
        implicitWidth: 16
        implicitHeight: 16
        radius: 4
        color: control.checked ? Theme.accent : Theme.bg
        border.width: control.checked ? 0 : 1
        border.color: Theme.mix(Theme.dash, Theme.mute, control.down ? 0.6 : 0)

        Symbol {
            anchors.centerIn: parent
            visible: control.checked
            symbol: "checkmark"
            size: 13
            color: Theme.onacc
        }
    }
    contentItem: PlainText {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: Theme.fg
        elide: control.wrap ? Text.ElideNone : Text.ElideRight
        wrapMode: control.wrap ? Text.Wrap : Text.NoWrap
        verticalAlignment: Text.AlignVCenter
    }
    PointerArea {
        pointing: control.enabled
    }
    FocusRing {
        around: control
        shapeRadius: 4
    }
}
