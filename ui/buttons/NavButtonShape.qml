import QtQuick
import Dovane.Ui

// The shape and behaviour the large buttons share: `navWidth` by 50, a label of up to two lines
// that may shrink to 85 %, a rounded rectangle; 40 % when disabled, 80 % and 98 % while pressed,
// 103 % when hovered. The styles give the colours.
StyledButton {
    id: control

    shapeRadius: 14

    // the width of the large buttons
    property real navWidth: 150
    property color labelColor: Theme.primary
    property color fillColor: "transparent"
    // a white highlight over the fill, 0 to 1
    property real highlight: 0

    implicitWidth: navWidth
    implicitHeight: 50
    leftPadding: 10
    rightPadding: 10
    topPadding: 4
    bottomPadding: 4
    opacity: !enabled ? 0.4 : down ? 0.8 : 1
    scale: down ? 0.98 : 1 + 0.03 * h

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(15, Font.DemiBold)
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        fontSizeMode: Text.Fit
        minimumPixelSize: 13
    }
    background: Rectangle {
        radius: control.shapeRadius
        color: control.fillColor
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qt.rgba(1, 1, 1, control.highlight)
        }
    }
}
