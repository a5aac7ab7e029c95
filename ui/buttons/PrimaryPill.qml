import QtQuick
import Dovane.Ui

// The main action of a screen: an accent capsule in two sizes; `caution` makes it amber with
// dark text in both appearances.
StyledButton {
    id: control

    property bool compact: false
    property bool caution: false
    // Below 1: a label too long for the button shrinks down to this share of its size, then is
    // cut.
    property real minimumScale: 1

    keyOnFlag: true
    implicitHeight: compact ? 36 : 48
    height: implicitHeight
    leftPadding: compact ? 22 : 32
    rightPadding: compact ? 22 : 32
    scale: 1 + 0.03 * h
    opacity: !enabled ? 0.4 : down ? 0.85 : 1

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(control.compact ? 15 : 17, Font.Medium)
        fontSizeMode: control.minimumScale < 1 ? Text.HorizontalFit : Text.FixedSize
        minimumPixelSize: Math.floor(font.pixelSize * control.minimumScale)
        elide: control.minimumScale < 1 ? Text.ElideRight : Text.ElideNone
        color: control.caution ? Theme.ns(0x1B1000) : Theme.onacc
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: control.caution ? Theme.warnDot : Theme.accent
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qt.rgba(1, 1, 1, 0.12 * control.h)
        }
    }
}
