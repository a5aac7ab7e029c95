import QtQuick
import QtQuick.Shapes
import Dovane.Ui

// The scan's ring, 260 across: a thin track and the accent arc from the top, clockwise, over
// `arc` of the circle with round ends; the figure and the reading line in its middle.
Item {
    id: ring

    property real arc: 0.004
    property string figure

    implicitWidth: 260
    implicitHeight: 260

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: Theme.line
            strokeWidth: 2
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2 - 1
                radiusY: ring.height / 2 - 1
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            objectName: "arc"
            strokeColor: Theme.accent
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2 - 1
                radiusY: ring.height / 2 - 1
                startAngle: -90
                sweepAngle: 360 * ring.arc
            }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 4

        EvenDigits {
            objectName: "figure"
            anchors.horizontalCenter: parent.horizontalCenter
            text: ring.figure
            font: Typo.sized(72, Font.Light)
            color: Theme.fg
        }
        PlainText {
            objectName: "reading"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Model.t("scan2.reading")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
    }
}
