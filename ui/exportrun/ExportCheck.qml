import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A check box with an optional label after it, on one line. `toggledTo(on)` reports the user's
// choice; the owner decides what `checked` shows. `grow` is the hover feedback of the box.
T.CheckBox {
    id: control

    property font labelFont: Typo.sized(13, Font.Normal)
    property real grow: 1
    signal toggledTo(bool on)

    padding: 0
    spacing: 8
    leftPadding: indicator.width + (text !== "" ? spacing : 0)
    implicitWidth: leftPadding + (text !== "" ? implicitContentWidth : 0)
    implicitHeight: Math.max(indicator.height, implicitContentHeight)
    // A click asks; the box itself keeps what `checked` is bound to.
    nextCheckState: () => checkState
    onClicked: toggledTo(!checked)

    indicator: Rectangle {
        id: box
        y: (control.height - height) / 2
        width: 18
        height: 18
        radius: 5
        color: control.checked ? Theme.accent : "transparent"
        border.width: control.checked ? 0 : 1.5
        border.color: Theme.dash
        opacity: control.enabled ? 1 : 0.45
        Symbol {
            anchors.centerIn: parent
            visible: control.checked
            symbol: "checkmark"
            size: 14
            color: Theme.onacc
        }
        ClickFeel {
            grow: control.grow
        }
    }
    contentItem: PlainText {
        visible: control.text !== ""
        text: control.text
        elide: Text.ElideRight
        maximumLineCount: 1
        font: control.labelFont
        color: Theme.fg
        verticalAlignment: Text.AlignVCenter
    }
    PointerArea {
        pointing: control.enabled
    }
    FocusRing {
        around: control
        shapeRadius: 5
    }
}
