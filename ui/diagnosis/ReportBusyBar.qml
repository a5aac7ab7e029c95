import QtQuick
import Dovane.Ui

// An indeterminate linear progress bar: a short segment sliding along a thin track (still under
// reduced motion, unless `keepsMoving`).
Rectangle {
    id: bar

    property bool keepsMoving: false

    implicitWidth: 200
    implicitHeight: 4
    radius: 2
    color: Theme.alpha(Theme.primary, 0.10)
    clip: true

    Rectangle {
        id: segment
        width: bar.width * 0.3
        height: bar.height
        radius: bar.radius
        color: Theme.systemAccent
        x: -width
        NumberAnimation on x {
            running: bar.visible && (bar.keepsMoving || !Motion.reduce)
            from: -segment.width
            to: bar.width
            duration: 1200
            loops: Animation.Infinite
        }
    }
}
