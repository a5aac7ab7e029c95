import QtQuick
import Dovane.Ui

// One main action of the action bar: a 132 by 48 capsule, filled with the accent for the tab's
// main action, soft with an outline for a secondary one. Under the pointer it grows to 103 %,
// and a main action brightens; a disabled slot does neither and keeps the arrow.
StyledButton {
    id: control

    property bool primary: true
    property string help

    keyOnFlag: true
    implicitWidth: 132
    implicitHeight: 48
    width: implicitWidth
    height: implicitHeight
    leftPadding: 12
    rightPadding: 12
    scale: 1 + 0.03 * h
    opacity: !enabled ? 0.4 : down ? 0.85 : 1

    HelpTip {
        text: control.help
        shown: control.hoverFlag
    }

    contentItem: PlainText {
        text: control.text
        font: Typo.sized(17, Font.Medium)
        color: control.primary ? Theme.onacc : Theme.fg
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 14
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    background: Rectangle {
        radius: height / 2
        color: control.primary ? Theme.accent : Theme.soft
        border.width: control.primary ? 0 : 1
        border.color: Theme.dash
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Qt.rgba(1, 1, 1, control.primary ? 0.12 * control.h : 0)
        }
    }
}
