import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The archive window's content: the top bar above either the empty state, while no export is
// chosen, or the folder sidebar, the result list and the reader. Return in the search field and
// clicks on rows hand the keyboard to the list; Ctrl+F and each showing of the window to the
// field.
Rectangle {
    id: rootView

    required property ArchiveView archive
    // Each new value makes the list take the keyboard focus.
    property int listFocus: 0
    // The regions' widths: the sidebar, and the least of the list and of the reader; a divider of
    // 1 follows the sidebar and lies between the other two.
    readonly property int sidebarWidth: 300
    readonly property int listMinimumWidth: 320
    readonly property int readerMinimumWidth: 400
    // The narrowest the content can be without cutting a region: the sidebar while shown, the
    // list and the reader at their least, and the dividers.
    readonly property real minimumContentWidth: (archive.hasExport && archive.showSidebar
                                                 ? sidebarWidth + 1 : 0)
                                                + listMinimumWidth + 1 + readerMinimumWidth

    color: Theme.bg

    function focusSearch() {
        topBar.focusField()
    }

    Shortcut {
        sequence: "Ctrl+F"
        onActivated: rootView.focusSearch()
    }
    Shortcut {
        sequence: "Ctrl+Alt+S"
        onActivated: rootView.archive.showSidebar = !rootView.archive.showSidebar
    }

    Column {
        anchors.fill: parent

        ArchiveTopBar {
            id: topBar
            width: parent.width
            archive: rootView.archive
            onSubmitted: rootView.listFocus += 1
        }
        Hairline {
            width: parent.width
        }
        Item {
            width: parent.width
            height: parent.height - topBar.height - 1

            ArchiveNoExport {
                objectName: "noExport"
                anchors.fill: parent
                visible: !rootView.archive.hasExport
                archive: rootView.archive
            }
            Row {
                objectName: "regions"
                anchors.fill: parent
                visible: rootView.archive.hasExport

                ArchiveSidebar {
                    objectName: "sidebar"
                    visible: rootView.archive.showSidebar
                    width: rootView.sidebarWidth
                    height: parent.height
                    archive: rootView.archive
                }
                Rectangle {
                    visible: rootView.archive.showSidebar
                    width: 1
                    height: parent.height
                    color: Theme.dash
                }
                C.SplitView {
                    id: split
                    width: parent.width - (rootView.archive.showSidebar ? rootView.sidebarWidth + 1 : 0)
                    height: parent.height
                    orientation: Qt.Horizontal
                    handle: Rectangle {
                        implicitWidth: 1
                        color: Theme.dash
                    }

                    ArchiveList {
                        objectName: "list"
                        C.SplitView.minimumWidth: rootView.listMinimumWidth
                        // The reader keeps its least width whatever the list was given.
                        C.SplitView.maximumWidth: Math.max(rootView.listMinimumWidth,
                                                           split.width - 1
                                                           - rootView.readerMinimumWidth)
                        C.SplitView.preferredWidth: 400
                        archive: rootView.archive
                        focusToken: rootView.listFocus
                        onTokenRaised: rootView.listFocus += 1
                    }
                    ArchiveReader {
                        objectName: "reader"
                        C.SplitView.minimumWidth: rootView.readerMinimumWidth
                        C.SplitView.fillWidth: true
                        archive: rootView.archive
                    }
                }
            }
        }
    }
}
