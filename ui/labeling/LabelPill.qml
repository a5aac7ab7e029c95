import QtQuick
import QtQuick.Shapes
import Dovane.Ui

// The capsule that shows a label; its look says how the folder got it. It only draws: a caller
// that makes it tappable wraps it in a button.
Item {
    id: pill

    required property string text
    required property string pillState
    property bool caret: true
    property bool compact: false

    readonly property alias shown: look.shown
    readonly property color fillColor: pill.colorOf(look.fill)
    readonly property color inkColor: pill.colorOf(look.ink)
    readonly property color borderColor: pill.colorOf(look.border)
    readonly property bool dashed: look.dashed

    implicitWidth: row.implicitWidth + 2 * (compact ? 10 : 12)
    implicitHeight: compact ? 22 : 28
    width: implicitWidth
    height: implicitHeight

    function colorOf(role) {
        if (role === "pill.bg") return colors.bg
        if (role === "pill.fg") return colors.fg
        if (role === "pill.bd") return colors.bd
        return Theme[role]
    }

    PillLook {
        id: look
        text: pill.text
        state: pill.pillState
    }
    PillColors {
        id: colors
        name: pill.text
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.fillColor
        border.width: pill.dashed ? 0 : 1
        border.color: pill.borderColor
    }
    // The dashed outline of a pill without a label, inside the capsule's edge.
    Shape {
        anchors.fill: parent
        visible: pill.dashed
        ShapePath {
            id: dashPath
            strokeColor: pill.borderColor
            strokeWidth: 1
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 2]
            readonly property real r: (pill.height - 1) / 2
            startX: 0.5 + r
            startY: 0.5
            PathLine { x: pill.width - 0.5 - dashPath.r; y: 0.5 }
            PathArc {
                x: pill.width - 0.5 - dashPath.r; y: pill.height - 0.5
                radiusX: dashPath.r; radiusY: dashPath.r
            }
            PathLine { x: 0.5 + dashPath.r; y: pill.height - 0.5 }
            PathArc {
                x: 0.5 + dashPath.r; y: 0.5
                radiusX: dashPath.r; radiusY: dashPath.r
            }
        }
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        PlainText {
            objectName: "pillText"
            anchors.verticalCenter: parent.verticalCenter
            text: look.shown
            font: Typo.sized(pill.compact ? 12 : 13, Font.Medium)
            color: pill.inkColor
            maximumLineCount: 1
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.caret
            symbol: "chevron.down"
            size: 8
            font.bold: true
            color: pill.inkColor
        }
    }
}
