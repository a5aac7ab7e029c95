import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Dovane.Ui

// The "More" menu of one export: move the folder or delete it. The label looks the same under
// the pointer; a click anywhere on the capsule opens the menu. Disabled while a move or a
// deletion runs (`busy`).
T.AbstractButton {
    id: more

    property ExportList list
    property int row: -1
    property bool busy: list ? list.busyText !== "" : false
    property real boxWidth: ExportList.ChipWidth

    enabled: !busy
    topPadding: 7
    bottomPadding: 7
    leftPadding: 14
    rightPadding: 14
    implicitWidth: boxWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    onClicked: menu.open()

    contentItem: PlainText {
        id: label
        text: more.list ? more.list.title("ea.menu") : ""
        font: Typo.sized(13, Font.DemiBold)
        color: Theme.systemAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.alpha(Theme.systemAccent, 0.12)
    }
    PointerArea {
        pointing: more.enabled
    }

    C.Menu {
        id: menu
        objectName: "menu"
        y: more.height
        MenuLine {
            objectName: "moveItem"
            text: more.list ? more.list.title("ea.menu.move") : ""
            onTriggered: more.list.move(more.row)
        }
        C.MenuSeparator {}
        MenuLine {
            objectName: "deleteItem"
            text: more.list ? more.list.title("ea.menu.delete") : ""
            onTriggered: more.list.remove(more.row)
        }
    }
    FocusRing {
        around: more
    }
}
