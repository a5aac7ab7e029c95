import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// Which larger working mode is on: an accent dot and the mode's name in an outlined capsule,
// 28 high. A click opens the about tab, where the mode is changed. The top bar shows it only
// outside the standard mode.
T.AbstractButton {
    id: chip

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 28
    Accessible.name: working.withName("mode.chip.a11y", working.mode)
    onClicked: working.openAbout()

    WorkingMode {
        id: working
        model: Model
    }
    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.dash
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: Theme.accent
            }
            PlainText {
                objectName: "modeName"
                anchors.verticalCenter: parent.verticalCenter
                text: working.name(working.mode)
                font: Typo.sized(12, Font.Normal)
                color: Theme.fg
            }
        }
    }
    ClickFeel {
        grow: 1.05
    }
    FocusRing {
        around: chip
    }
}
