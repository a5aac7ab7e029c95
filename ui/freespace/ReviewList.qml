import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The review window's list: every listed message, its tick (kept in Outlook or deleted), a click
// to select and mark it (Shift for a range, Ctrl to toggle), Ctrl+A and Space, and a context menu
// acting on the marked rows. Rows are made only as they scroll into view.
Rectangle {
    id: list

    required property ReviewSession session

    color: Theme.bg

    Row {
        id: header
        objectName: "listHeader"
        x: 14
        y: 8
        height: 24
        spacing: 10
        C.AbstractButton {
            id: master
            objectName: "masterCheck"
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            implicitWidth: 18
            implicitHeight: 18
            Accessible.name: Model.t("fr.master.help")
            C.ToolTip.visible: masterPointer.hovered
            C.ToolTip.text: Model.t("fr.master.help")
            C.ToolTip.delay: 600
            onClicked: list.session.toggleMaster()
            contentItem: Symbol {
                symbol: list.session.masterSymbol
                size: 16
                color: list.session.masterMuted ? Theme.mute : Theme.accent
            }
            PointerArea { id: masterPointer }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "listCount"
            anchors.verticalCenter: parent.verticalCenter
            text: list.session.countText
            font: Typo.sized(12, Font.DemiBold)
            color: Theme.mute
        }
    }
    Hairline {
        y: header.y + header.height + 8
        width: list.width
    }

    ListView {
        id: rows
        objectName: "reviewRows"
        y: header.y + header.height + 9
        width: list.width
        height: list.height - y
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        reuseItems: true
        model: list.session.rows
        C.ScrollBar.vertical: ThemedScrollBar { view: rows }
        delegate: ReviewRow {
            width: rows.width
            session: list.session
            onMenuAsked: (row, at) => {
                menu.row = row
                menu.popup(list.mapFromItem(null, at))
            }
        }
    }

    C.Menu {
        id: menu
        objectName: "rowMenu"
        property int row: -1
        padding: 4
        background: Rectangle {
            implicitWidth: 220
            radius: 8
            color: Theme.bg
            border.width: 1
            border.color: Theme.dash
        }
        RowMenuItem {
            objectName: "menuKeep"
            text: Model.t("fr.ctx.keep")
            onTriggered: list.session.keepRow(menu.row, true)
        }
        RowMenuItem {
            objectName: "menuDelete"
            text: Model.t("fr.ctx.delete")
            onTriggered: list.session.keepRow(menu.row, false)
        }
    }

    Shortcut {
        sequence: StandardKey.SelectAll
        enabled: list.visible
        onActivated: list.session.markAll()
    }
    Shortcut {
        sequence: "Space"
        enabled: list.visible
        onActivated: list.session.toggleMarked()
    }
}
