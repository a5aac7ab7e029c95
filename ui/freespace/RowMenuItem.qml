import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// An item of the review list's row menu, in the theme's colours.
C.MenuItem {
    id: item

    implicitHeight: 30
    leftPadding: 12
    rightPadding: 12
    contentItem: Text {
        text: item.text
        font: Typo.sized(13, Font.Normal)
        color: Theme.fg
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 4
        color: item.highlighted ? Theme.alpha(Theme.accent, 0.18) : "transparent"
    }
}
