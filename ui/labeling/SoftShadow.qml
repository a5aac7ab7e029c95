import QtQuick

// A blurred shadow under a rounded card, drawn as rings of growing size and falling opacity;
// `spread` is the blur radius, `strength` the opacity at the card's edge.
Item {
    id: shadow

    property real radius: 18
    property real spread: 32
    property real strength: 0.28
    readonly property int steps: 8

    Repeater {
        model: shadow.steps
        Rectangle {
            required property int index
            readonly property real grow: shadow.spread * (index + 1) / shadow.steps
            x: -grow / 2
            y: -grow / 2
            width: shadow.width + grow
            height: shadow.height + grow
            radius: shadow.radius + grow / 2
            color: Qt.rgba(0, 0, 0, shadow.strength / shadow.steps)
        }
    }
}
