import QtQuick
import Dovane.Ui

// A full-width rounded rectangle of a fixed height (`barHeight`), plain or accent-filled.
StyledButton {
    id: control

    shapeRadius: 11

    property bool primary: false
    property real barHeight: 38

    implicitHeight: barHeight
    height: barHeight
    leftPadding: 16
    rightPadding: 16
    opacity: !enabled ? 0.4 : down ? 0.8 : 1

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(13, Font.DemiBold)
        color: control.primary ? Theme.onacc : Theme.primary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
    }
    background: Rectangle {
        radius: control.shapeRadius
        // the brand fill is the accent, flat
        color: control.primary ? Theme.accent : Theme.alpha(Theme.primary, 0.08 + 0.08 * control.h)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: control.primary
            color: Qt.rgba(1, 1, 1, 0.14 * control.h)
        }
    }
}
