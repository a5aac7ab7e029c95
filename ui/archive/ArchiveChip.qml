import QtQuick
import Dovane.Ui

// One capsule chip of the archive's top bar: a symbol, a title and perhaps a chevron, drawn in
// the accent colour on a light accent fill while active.
StyledButton {
    id: chip

    property string symbol
    property bool active: false
    property bool chevron: false

    implicitHeight: 36
    leftPadding: 14
    rightPadding: 14
    shapeRadius: height / 2
    Accessible.name: text

    property color tint: active ? Theme.accent : Theme.fg
    Behavior on tint {
        ColorAnimation {
            duration: Motion.text
        }
    }

    contentItem: Row {
        spacing: 6

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: chip.symbol
            size: 12
            color: chip.tint
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            elide: Text.ElideMiddle
            font: Typo.sized(13, Font.Normal)
            color: chip.tint
        }
        Symbol {
            visible: chip.chevron
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.down"
            size: 9
            font.weight: Font.DemiBold
            color: chip.tint
            opacity: 0.7
        }
    }
    background: Rectangle {
        radius: height / 2
        color: chip.active ? Theme.alpha(Theme.accent, 0.12) : "transparent"
        border.width: 1
        border.color: chip.active ? Theme.accent : Theme.dash
    }
}
