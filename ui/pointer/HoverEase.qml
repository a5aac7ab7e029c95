import QtQuick
import Dovane.Ui

// 0 while `key` is off and 1 while it is on; only a change of `key` animates (ease-out, 0.12 s).
// Controls derive their hover look from `t` and apply presses and disabling directly, so those
// change at once.
Item {
    property bool key: false
    property real t: key ? 1 : 0

    visible: false
    Behavior on t {
        NumberAnimation {
            duration: Motion.hover
            easing.type: Easing.OutCubic
        }
    }
}
