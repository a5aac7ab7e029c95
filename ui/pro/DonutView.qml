import QtQuick
import QtQuick.Shapes
import Dovane.Ui

// A donut of slices (maps from ProPalette: value, color, start and end of the arc as fractions of
// a turn, hasKey) with two texts in its hole. A click on a slice with a key reports it; with a
// slice selected, its arc is wider and the others fade.
Item {
    id: donut

    property var slices: []
    property real size: 96
    property real line: 14
    property string big
    property string small
    // the id of the selected slice; -1: none
    property int selectedID: -1
    property bool clickable: false

    signal tapped(var slice)

    implicitWidth: size
    implicitHeight: size
    // Shapes draw without antialiasing unless multisampled.
    layer.enabled: true
    layer.samples: 4
    Accessible.role: Accessible.Graphic
    Accessible.name: big + " " + small

    readonly property real radius: (size - line) / 2

    Shape {
        objectName: "track"
        anchors.fill: parent
        ShapePath {
            strokeColor: Theme.alpha(Theme.dash, 0.5)
            strokeWidth: donut.line
            fillColor: "transparent"
            PathAngleArc {
                centerX: donut.size / 2
                centerY: donut.size / 2
                radiusX: donut.radius
                radiusY: donut.radius
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
    Repeater {
        objectName: "arcs"
        model: donut.slices
        delegate: Shape {
            id: arc
            required property var modelData
            readonly property bool chosen: donut.selectedID === modelData.id
            anchors.fill: parent
            opacity: donut.selectedID < 0 || chosen ? 1 : 0.25
            ShapePath {
                strokeColor: arc.modelData.color
                strokeWidth: arc.chosen ? donut.line + 3 : donut.line
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                joinStyle: ShapePath.MiterJoin
                miterLimit: 10
                PathAngleArc {
                    centerX: donut.size / 2
                    centerY: donut.size / 2
                    radiusX: donut.radius
                    radiusY: donut.radius
                    startAngle: -90 + arc.modelData.start * 360
                    sweepAngle: (arc.modelData.end - arc.modelData.start) * 360
                }
            }
        }
    }
    Column {
        anchors.centerIn: parent
        width: donut.size - 2 * donut.line - 4
        Text {
            textFormat: Text.PlainText
            objectName: "big"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: donut.big
            font.family: Typo.family
            font.pixelSize: donut.size > 100 ? 20 : 16
            font.weight: Font.DemiBold
            font.letterSpacing: -0.4
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(font.pixelSize * 0.6)
            elide: Text.ElideRight
            color: Theme.fg
        }
        Text {
            textFormat: Text.PlainText
            objectName: "small"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: donut.small
            font: Typo.sized(10, Font.Normal)
            color: Theme.mute
            elide: Text.ElideRight
        }
    }
    TapHandler {
        enabled: donut.clickable
        onTapped: point => {
            const i = ProCharts.sliceAt(donut.slices, donut.size, donut.line,
                                        point.position.x, point.position.y)
            if (i >= 0 && donut.slices[i].hasKey)
                donut.tapped(donut.slices[i])
        }
    }
}
