import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The left column of the archive window: the restore button, the export card, then "All
// messages" and the export's folder tree with their counts. A row lists its folder and those
// below it; a chevron folds the subfolders.
Rectangle {
    id: sidebar

    required property ArchiveView archive

    color: Theme.alpha(Theme.soft, 0.6)

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        C.ScrollBar.vertical: ThemedScrollBar {
            view: scroller
        }

        Column {
            id: column
            x: 12
            y: 12
            width: scroller.width - 24
            spacing: 14

            ArchiveRestoreMenu {
                objectName: "restoreMenu"
                width: column.width
                archive: sidebar.archive
            }
            ArchiveReportCard {
                objectName: "reportCard"
                width: column.width
                cardState: sidebar.archive.card
            }
            Column {
                width: column.width

                Text {
                    textFormat: Text.PlainText
                    x: 10
                    height: 26
                    verticalAlignment: Text.AlignVCenter
                    text: Model.t("ar.folders")
                    font: Typo.sized(12, Font.DemiBold)
                    color: Theme.mute
                }
                Column {
                    width: parent.width
                    spacing: 1

                    ArchiveFolderRow {
                        objectName: "allMessages"
                        width: parent.width
                        title: Model.t("ar.allMessages")
                        symbol: "tray.full"
                        countText: sidebar.archive.allCount
                        selected: sidebar.archive.folder === ""
                        onChosen: sidebar.archive.chooseFolder("")
                    }
                    Repeater {
                        model: sidebar.archive.folders
                        delegate: ArchiveFolderRow {
                            required property string path
                            required property string name
                            required property int depth
                            required property int count
                            required property bool hasChildren
                            objectName: "folderRow"
                            width: parent.width
                            title: name
                            symbol: "folder"
                            countText: sidebar.archive.number(count)
                            level: depth
                            folderPath: path
                            folds: hasChildren
                            folded: sidebar.archive.collapsed.indexOf(path) >= 0
                            selected: sidebar.archive.folder === path
                            onChosen: sidebar.archive.chooseFolder(path)
                            onFoldToggled: sidebar.archive.toggleFolder(path)
                        }
                    }
                }
            }
        }
    }
}
