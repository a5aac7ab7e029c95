import QtQuick
import Dovane.Ui

// The small "chevron.right" of a section or a node, a quarter turn clockwise (pointing down)
// while `open`; the turn always eases out over 0.16 s.
Symbol {
    property bool open: false

    objectName: "chevron"
    symbol: "chevron.right"
    size: 11
    font.weight: Font.Bold
    color: Theme.mute
    width: 18
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    rotation: open ? 90 : 0
    Behavior on rotation {
        NumberAnimation {
            duration: 160
            easing.type: Easing.OutCubic
        }
    }
}
