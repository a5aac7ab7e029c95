import QtQuick
import Dovane.Ui

// A determinate bar in the accent colour: `value` of `to`, drawn as a 6 high capsule over the
// track. It draws what it is given.
Rectangle {
    id: bar

    property real value: 0
    property real to: 1

    implicitHeight: 6
    radius: 3
    color: Theme.line
    Accessible.role: Accessible.ProgressBar

    Rectangle {
        objectName: "fill"
        height: parent.height
        width: bar.to > 0 ? parent.width * Math.min(Math.max(bar.value / bar.to, 0), 1) : 0
        radius: 3
        color: Theme.accent
    }
}
