import QtQuick
import Dovane.Ui

// The start page's 190 by 190 illustration: a mail tray on a soft accent disc.
Item {
    objectName: "illustration"
    implicitWidth: 190
    implicitHeight: 190

    Rectangle {
        anchors.centerIn: parent
        width: 150
        height: 150
        radius: 75
        color: Theme.alpha(Theme.accent, 0.10)
        border.width: 1
        border.color: Theme.alpha(Theme.accent, 0.22)
    }
    Symbol {
        anchors.centerIn: parent
        symbol: "tray.full"
        size: 84
        color: Theme.accent
    }
}
