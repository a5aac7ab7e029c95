import QtQuick
import Dovane.Ui

// A screen that is not built yet: its name (the objectName) and, where given, its title and note.
Item {
    id: screen

    property string title
    property string note

    implicitWidth: 300
    implicitHeight: 120

    Column {
        x: 80
        y: 24
        width: Math.max(0, screen.width - 160)
        spacing: 6

        PlainText {
            text: screen.objectName
            font: Typo.headline
            color: Theme.mute
        }
        PlainText {
            visible: screen.title !== ""
            width: parent.width
            text: screen.title
            font: Typo.sized(17, Font.Medium)
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        PlainText {
            visible: screen.note !== ""
            width: parent.width
            text: screen.note
            font: Typo.callout
            color: Theme.mute
            wrapMode: Text.Wrap
        }
    }
}
