import QtQuick
import Dovane.Ui

// The sliding pill behind the selected slot of a selector: `slots` is the row whose children
// carry `pillKey`; the pill lies exactly under the child whose key is `active` (the later one
// when two share it) and glides to a new slot. No such slot: no pill.
Item {
    id: track

    property var active
    property Item slots
    readonly property Item activeSlot: {
        let found = null
        const children = slots ? slots.children : []
        for (let i = 0; i < children.length; ++i)
            if (children[i].pillKey !== undefined && children[i].pillKey === active)
                found = children[i]
        return found
    }
    // the pill appears where it belongs, without gliding from a former place
    property bool placed: false

    function settle() {
        if (pill.width > 0 && !placed)
            settling.start()
    }

    // lets the first placement finish (every side of it) before gliding is turned on
    Timer {
        id: settling
        interval: 1
        onTriggered: track.placed = true
    }

    Rectangle {
        id: pill
        objectName: "pill"
        visible: track.activeSlot !== null
        x: track.activeSlot ? track.activeSlot.x + track.slots.x : 0
        y: track.activeSlot ? track.activeSlot.y + track.slots.y : 0
        width: track.activeSlot ? track.activeSlot.width : 0
        height: track.activeSlot ? track.activeSlot.height : 0
        radius: height / 2
        color: Theme.on
        onWidthChanged: track.settle()
        Component.onCompleted: track.settle()

        Behavior on x { enabled: track.placed; NumberAnimation { duration: Motion.pill; easing.type: Easing.Bezier; easing.bezierCurve: [0.32, 0, 0.15, 1, 1, 1] } }
        Behavior on y { enabled: track.placed; NumberAnimation { duration: Motion.pill; easing.type: Easing.Bezier; easing.bezierCurve: [0.32, 0, 0.15, 1, 1, 1] } }
        Behavior on width { enabled: track.placed; NumberAnimation { duration: Motion.pill; easing.type: Easing.Bezier; easing.bezierCurve: [0.32, 0, 0.15, 1, 1, 1] } }
    }
}
