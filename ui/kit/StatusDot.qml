import QtQuick
import Dovane.Ui

// A status dot of 10 in a 14 by 14 square; an ok dot pulses with a growing, fading halo unless
// `pulse` is off or motion is reduced. The pulse restarts from rest on every change of state.
Item {
    id: dot

    // "ok", "warn", "idle" or "info" (the stored texts of a check state)
    property string dotState: "idle"
    property bool pulse: true
    property bool reduceMotion: Motion.reduce
    readonly property bool animated: dotState === "ok" && pulse && !reduceMotion
    // 0 at rest; runs to 1 in each cycle of the pulse
    property real phase: 0
    readonly property color color: dotState === "ok" ? Theme.okDot
        : dotState === "warn" ? Theme.warnDot
        : dotState === "info" ? Qt.rgba(0.2, 0.47, 0.96, 1)
        : Theme.alpha(Theme.systemGray, 0.65)

    function start() {
        cycle.stop()
        phase = 0
        // `animated` may not have followed the new state yet: decide on the later turn.
        Qt.callLater(() => { if (dot.animated) cycle.start() })
    }

    implicitWidth: 14
    implicitHeight: 14
    Component.onCompleted: start()
    onDotStateChanged: start()
    onAnimatedChanged: if (!animated) cycle.stop()

    NumberAnimation {
        id: cycle
        target: dot
        property: "phase"
        from: 0
        to: 1
        duration: 2600
        easing.type: Easing.OutCubic
        loops: Animation.Infinite
    }
    Rectangle {
        objectName: "halo"
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        visible: dot.animated
        color: Theme.okDot
        scale: 1 + 1.7 * dot.phase
        opacity: 0.55 * (1 - dot.phase)
    }
    Rectangle {
        objectName: "core"
        anchors.centerIn: parent
        width: 10
        height: 10
        radius: 5
        color: dot.color
    }
}
