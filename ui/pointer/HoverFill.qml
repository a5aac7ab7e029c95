import QtQuick
import Dovane.Ui

// Its parent's background: `base`, or `hover` while the pointer is over it, easing between the
// two; a plain rectangle (a caller wanting round corners clips). Always shows the pointing hand.
Rectangle {
    id: fill

    property color base: "transparent"
    property color hover: Theme.soft
    readonly property bool hovered: area.hovered

    anchors.fill: parent
    z: -1
    color: Theme.mix(base, hover, ease.t)

    HoverEase {
        id: ease
        key: area.hovered
    }
    PointerArea {
        id: area
    }
}
