import QtQuick
import Dovane.Ui

// The content of the review window: the top bar, the filter panel, and the list beside the
// reader, or the empty state when no message is listed. Its state (selection, marks) lives as
// long as the window.
Rectangle {
    id: root

    // Asks the window to close (Close, Escape, a Delete that started the run).
    signal closeRequested()

    readonly property alias session: session
    readonly property alias filters: filters

    color: Theme.bg

    ReviewSession {
        id: session
        objectName: "session"
        model: Model
    }
    ReviewFilters {
        id: filters
        objectName: "filters"
        model: Model
    }

    Column {
        id: frame
        anchors.fill: parent

        ReviewTopBar {
            objectName: "topBar"
            width: frame.width
            height: 130
            accountTag: filters.accountTag
            onCloseClicked: root.closeRequested()
        }
        Hairline { width: frame.width }
        ReviewFilterPanel {
            id: panel
            objectName: "filterPanel"
            width: frame.width
            filters: filters
        }
        Hairline { width: frame.width }
        Item {
            width: frame.width
            height: frame.height - y

            Row {
                objectName: "listAndReader"
                anchors.fill: parent
                visible: session.listShown
                ReviewList {
                    objectName: "reviewList"
                    width: 430
                    height: parent.height
                    visible: session.listShown
                    session: session
                }
                Rectangle {
                    width: 1
                    height: parent.height
                    color: Theme.dash
                }
                ReviewReader {
                    objectName: "reader"
                    width: Math.max(380, parent.width - 431)
                    height: parent.height
                    reader: session.reader
                }
            }
            ReviewEmptyState {
                objectName: "emptyState"
                anchors.fill: parent
                visible: !session.listShown
                session: session
            }
        }
    }
}
