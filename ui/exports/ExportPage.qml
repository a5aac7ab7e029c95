import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The export tab's page: the last-export line, the title and help, the account pills (two or
// more exported accounts), the progress line of a move or deletion, the known exports of the
// shown account (the last one as its card) and the closing note, in a scroll view.
ContentColumn {
    id: page

    objectName: "ExportPage"
    topPadding: 12
    bottomPadding: 4

    ExportList {
        id: entries
        objectName: "entries"
        model: Model
    }
    // The selected export of the pro mode, beside which the side panel stands.
    ProExportPanelState {
        id: proChoice
        list: entries
    }

    contentItem: C.ScrollView {
        id: scroll
        C.ScrollBar.vertical: ThemedScrollBar {
            view: scroll
        }
        // The bar lies over the view's edge: the content keeps clear of it. The view clips at
        // its content area, so the column stops short of it by the room a hovered chip grows.
        rightPadding: C.ScrollBar.vertical.width + 8 - chipRoom
        contentWidth: availableWidth
        readonly property real chipRoom: 4

        Column {
            width: scroll.availableWidth - scroll.chipRoom
            spacing: 0

            PlainText {
                objectName: "lastLine"
                visible: text !== ""
                width: parent.width
                text: entries.lastLine
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 8 }
            PlainText {
                objectName: "title"
                width: parent.width
                text: entries.title("exp.title2")
                font.family: Typo.family
                font.pixelSize: 40
                font.weight: Font.DemiBold
                font.letterSpacing: -1
                color: Theme.fg
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 10 }
            PlainText {
                objectName: "help"
                width: parent.width
                text: entries.title("exp.help")
                font: Typo.sized(17, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            Item {
                width: 1
                height: 18
                visible: pills.visible
            }
            AccountPills {
                id: pills
                objectName: "pills"
                visible: entries.accounts.length >= 2
                accounts: entries.accounts
                label: name => Model.accLabel(name)
                onActiveChanged: if (active !== entries.shownAccount) entries.chooseAccount(active)
                Binding on active {
                    value: entries.shownAccount
                }
            }
            Item {
                width: 1
                height: 14
                visible: busyLine.visible
            }
            Row {
                id: busyLine
                objectName: "busyLine"
                visible: entries.busyText !== ""
                width: parent.width
                spacing: 8
                C.BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 16
                    implicitHeight: 16
                    running: busyLine.visible
                }
                PlainText {
                    objectName: "busyText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 24
                    text: entries.busyText
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.mute
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Item {
                width: 1
                height: 18
                visible: entries.count > 0
            }
            Column {
                id: listColumn
                objectName: "list"
                width: parent.width
                spacing: 10
                Repeater {
                    model: entries
                    delegate: Loader {
                        id: slot
                        required property int index
                        required property var model
                        width: listColumn.width
                        sourceComponent: page.proSide ? proRowComponent
                            : slot.model.card ? cardComponent : rowComponent
                        onLoaded: {
                            item.list = entries
                            item.row = Qt.binding(() => slot.index)
                            item.entry = Qt.binding(() => slot.model)
                        }
                    }
                }
            }
            Item { width: 1; height: 16 }
            PlainText {
                objectName: "note"
                width: parent.width
                text: entries.title("exp.note")
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: cardComponent
        ExportCard {
            objectName: "card"
        }
    }
    Component {
        id: proRowComponent
        ProExportRow {
            objectName: "proRow"
            selected: proChoice.row === row
            onChosen: root => proChoice.choose(root)
        }
    }
    Component {
        id: rowComponent
        ExportRow {
            objectName: "row"
        }
    }
}
