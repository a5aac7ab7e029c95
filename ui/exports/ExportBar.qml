import QtQuick
import Dovane.Ui

// The progress of a running full check: a thin track filled to `value` out of 1.
Rectangle {
    property real value: 0

    implicitHeight: 4
    radius: height / 2
    color: Theme.soft
    Rectangle {
        objectName: "fill"
        width: parent.width * Math.max(0, Math.min(1, parent.value))
        height: parent.height
        radius: parent.radius
        color: Theme.systemAccent
    }
}
