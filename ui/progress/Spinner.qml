import QtQuick
import QtQuick.Shapes
import Dovane.Ui

// The small indeterminate spinner of busy lines: three quarters of a thin ring in the muted
// colour, turning once a second while `running`; it stands still while motion is reduced.
Item {
    id: spinner

    property bool running: visible
    property color color: Theme.mute

    implicitWidth: 16
    implicitHeight: 16
    Accessible.role: Accessible.Animation

    Shape {
        id: ring
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: spinner.width / 2 - 1.5
                radiusY: spinner.height / 2 - 1.5
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.running && !Motion.reduce
        }
    }
}
