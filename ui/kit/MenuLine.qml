import QtQuick
import QtQuick.Controls.Basic as C

// One entry of a menu, its text drawn as written like every text of the screens.
C.MenuItem {
    id: entry

    contentItem: PlainText {
        leftPadding: entry.checkable && entry.indicator ? entry.indicator.width + entry.spacing : 0
        text: entry.text
        font: entry.font
        color: entry.palette.windowText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
