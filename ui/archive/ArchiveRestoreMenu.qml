import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// "Restore to Outlook" at the top of the archive's sidebar: its popover offers the selected
// message or every message of the list; each is confirmed before the restore starts in the
// main window.
StyledButton {
    id: menu

    required property ArchiveView archive
    readonly property ArchiveRestoreState restore: archive.restore
    readonly property bool offered: restore.runIdle && !Model.isBusy && archive.hasExport

    enabled: offered
    hoverWhileDisabled: true
    implicitHeight: 38
    shapeRadius: height / 2
    C.ToolTip.visible: lit
    C.ToolTip.text: Model.t("ar.restore.help")
    onClicked: popover.opened ? popover.close() : popover.open()

    contentItem: Item {
        opacity: menu.offered ? 1 : 0.45

        Row {
            anchors.centerIn: parent
            spacing: 8

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "arrow.uturn.backward"
                size: 12
                font.weight: Font.DemiBold
                color: Theme.accent
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Model.t("ar.restore")
                font: Typo.sized(13.5, Font.DemiBold)
                color: Theme.accent
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "chevron.down"
                size: 9
                font.weight: Font.Bold
                color: Theme.accent
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Theme.alpha(Theme.accent, 0.14)
        border.width: 1
        border.color: Theme.alpha(Theme.accent, 0.5)
        opacity: menu.offered ? 1 : 0.45
    }

    C.Popup {
        id: popover
        objectName: "restorePopover"
        y: menu.height + 6
        padding: 8
        // A press on the button is left to the button, whose click closes the popover.
        closePolicy: C.Popup.CloseOnEscape | C.Popup.CloseOnPressOutsideParent
        background: Rectangle {
            radius: 10
            color: Theme.soft
            border.width: 1
            border.color: Theme.dash
        }
        contentItem: Column {
            width: 260 - 16
            spacing: 2

            PopMenuItem {
                objectName: "restoreThis"
                width: parent.width
                enabled: menu.archive.selectedPath !== ""
                text: Model.t("ar.restore.this")
                onClicked: {
                    popover.close()
                    menu.restore.restoreSelected()
                }
            }
            PopMenuItem {
                objectName: "restoreAll"
                width: parent.width
                enabled: menu.restore.hasRows
                text: menu.restore.allTitle
                onClicked: {
                    popover.close()
                    menu.restore.restoreAll()
                }
            }
        }
    }
}
