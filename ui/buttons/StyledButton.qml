import QtQuick
import Dovane.Ui
import QtQuick.Templates as T

// What every button of the kit shares: its own hover flag, written by the pointer area, and the
// eased hover amount `h` its look is drawn from. Presses (`down`) and disabling change the look
// at once; only a change of the key eases.
T.Button {
    id: control

    // The hover flag: the pointer area writes it (the gallery pins it to show a state).
    property bool hoverFlag: pointer.hovered
    // The animation follows the raw flag rather than "hovered" (flag and enabled).
    property bool keyOnFlag: false
    // The hover look and the pointing hand stay while disabled.
    property bool hoverWhileDisabled: false
    readonly property bool lit: hoverFlag && (enabled || hoverWhileDisabled)
    readonly property real h: keyOnFlag && !hoverWhileDisabled ? (enabled ? ease.t : 0) : ease.t

    hoverEnabled: false
    padding: 0
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)

    // The corner radius of the button's shape, which the focus ring follows.
    property real shapeRadius: height / 2

    FocusRing {
        around: control
        shapeRadius: control.shapeRadius
    }

    HoverEase {
        id: ease
        key: control.keyOnFlag ? control.hoverFlag : control.lit
    }
    PointerArea {
        id: pointer
        pointing: control.enabled || control.hoverWhileDisabled
    }
}
