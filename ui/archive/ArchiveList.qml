import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The result column: the count line, then the rows of the current search, built only near the
// visible part, or a note when there are none. The next page is asked for as soon as the last
// row is built; the selected row is kept in view; the arrow keys move the selection while the
// list has the keyboard.
Rectangle {
    id: list

    required property ArchiveView archive
    // Each new value makes the list take the keyboard focus.
    property int focusToken: 0
    // A click on a row: the root view raises the token.
    signal tokenRaised()

    color: Theme.bg

    ArchiveKeys {
        objectName: "keys"
        anchors.fill: parent
        token: list.focusToken
        onUp: list.archive.move(-1)
        onDown: list.archive.move(1)
    }

    Row {
        id: header
        x: 14
        width: parent.width - 28
        height: 38
        spacing: 8

        Text {
            objectName: "resultLine"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, header.width - (spinner.visible ? 24 : 0))
            text: list.archive.resultLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Typo.sized(12, Font.DemiBold)
            color: Theme.mute
        }
        C.BusyIndicator {
            id: spinner
            visible: list.archive.searching
            running: visible
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
        }
    }
    Hairline {
        id: rule
        y: header.height
        width: parent.width
    }

    ListView {
        id: rows
        objectName: "rows"
        y: rule.y + 1
        width: parent.width
        height: parent.height - y
        visible: count > 0
        clip: true
        topMargin: 4
        bottomMargin: 4
        boundsBehavior: Flickable.StopAtBounds
        model: list.archive.results
        // The view's own keys stay off: the key catcher behind moves the selection.
        keyNavigationEnabled: false
        currentIndex: -1
        delegate: Column {
            id: entry
            required property int index
            required property string path
            required property string subject
            required property string from
            required property string date
            required property double ts
            required property string folder
            required property int attachments
            required property string snippet
            width: rows.width

            ArchiveRowView {
                objectName: "row"
                width: entry.width
                archive: list.archive
                path: entry.path
                subject: entry.subject
                from: entry.from
                date: entry.date
                ts: entry.ts
                folder: entry.folder
                attachments: entry.attachments
                snippet: entry.snippet
                selected: entry.path === list.archive.selectedPath
                terms: list.archive.terms

                TapHandler {
                    onTapped: {
                        list.archive.select(entry.path)
                        list.tokenRaised()
                    }
                }
            }
            Hairline {
                x: 16
                width: entry.width - 16
            }
            // The last row built asks for the next page; the model decides whether there is one.
            Component.onCompleted: {
                if (entry.index === rows.count - 1)
                    list.archive.loadMore()
            }
        }
        footer: Item {
            width: rows.width
            height: list.archive.hasMore ? 52 : 0
            visible: list.archive.hasMore

            C.BusyIndicator {
                objectName: "moreSpinner"
                anchors.centerIn: parent
                running: parent.visible
                width: 24
                height: 24
            }
        }
        C.ScrollBar.vertical: ThemedScrollBar {
            view: rows
        }
    }

    // The selected row stays in view, with the least scrolling.
    Connections {
        target: list.archive
        function onSelectedPathChanged() {
            const at = list.archive.selectedIndex
            if (at >= 0 && list.archive.selectedPath.length > 0)
                rows.positionViewAtIndex(at, ListView.Contain)
        }
    }

    Column {
        objectName: "emptyNote"
        visible: rows.count === 0
        anchors.centerIn: rows
        spacing: 8

        readonly property bool waiting: list.archive.searching
                                        || (list.archive.indexing && !list.archive.hasStats)

        C.BusyIndicator {
            objectName: "emptySpinner"
            visible: parent.waiting
            running: visible
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Symbol {
            visible: !parent.waiting
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: list.archive.searchingText ? "magnifyingglass" : "tray"
            size: 28
            color: Theme.dash
        }
        Text {
            textFormat: Text.PlainText
            objectName: "emptyText"
            visible: !parent.waiting
            anchors.horizontalCenter: parent.horizontalCenter
            text: Model.t(list.archive.searchingText || list.archive.filtering ? "ar.list.nomatch"
                                                                              : "ar.list.empty")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
    }
}
