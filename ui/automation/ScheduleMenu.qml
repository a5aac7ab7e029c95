import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Dovane.Ui

// The schedule menu: an outlined capsule labelled with the installed schedule; each item
// installs its schedule, also the one already installed. No check mark.
T.AbstractButton {
    id: menuButton

    property AutomationState automation

    objectName: "scheduleMenu"
    implicitHeight: 34
    leftPadding: 12
    rightPadding: 12
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    Accessible.name: label.text
    onClicked: menu.open()

    contentItem: PlainText {
        id: label
        objectName: "menuLabel"
        text: menuButton.automation ? menuButton.automation.menuLabel : ""
        font: Typo.sized(14, Font.Normal)
        color: Theme.fg
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.dash
    }
    ClickFeel {
        grow: 1.03
    }

    C.Menu {
        id: menu
        objectName: "menu"
        y: menuButton.height
        Repeater {
            model: menuButton.automation ? menuButton.automation.schedules : []
            MenuLine {
                required property var modelData
                objectName: "sched-" + modelData.raw
                text: modelData.text
                onTriggered: menuButton.automation.chooseSchedule(modelData.raw)
            }
        }
    }
    FocusRing {
        around: menuButton
    }
}
