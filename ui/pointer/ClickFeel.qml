import QtQuick
import Dovane.Ui

// Makes its parent grow to `grow` (and drop to 70 % opacity with `dim`) while the pointer is
// over it, with the pointing hand. A disabled parent neither grows nor dims and keeps the arrow,
// but `hovered` still follows the pointer, so enabling it under the pointer grows it at once.
Item {
    id: feel

    property real grow: 1.04
    property bool dim: false
    readonly property bool hovered: area.hovered
    readonly property bool live: parent ? parent.enabled : false

    anchors.fill: parent

    HoverEase {
        id: ease
        key: area.hovered
    }
    PointerArea {
        id: area
        pointing: feel.live
    }
    Binding {
        target: feel.parent
        property: "scale"
        value: feel.live ? 1 + (feel.grow - 1) * ease.t : 1
    }
    Binding {
        target: feel.parent
        property: "opacity"
        value: feel.dim && feel.live ? 1 - 0.3 * ease.t : 1
    }
}
