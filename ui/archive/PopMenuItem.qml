import QtQuick
import Dovane.Ui

// One row of a popover menu: its title on a light accent fill while the pointer is over it.
StyledButton {
    id: item

    implicitHeight: 32
    leftPadding: 10
    rightPadding: 10
    shapeRadius: 7
    opacity: enabled ? 1 : 0.45

    contentItem: Text {
        text: item.text
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font: Typo.sized(13.5, Font.Normal)
        color: Theme.fg
    }
    background: Rectangle {
        radius: 7
        color: item.lit && item.enabled ? Theme.alpha(Theme.accent, 0.14) : "transparent"
    }
}
