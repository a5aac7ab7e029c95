import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The scrolling list of monitored folders, built as it scrolls: account headers and rows with
// few folders, sections and folder trees with many, gone folders always in sight.
ListView {
    id: list


    // The bar lies over the view's edge: the lines keep clear of it.
    readonly property real lineWidth: width - bar.width - 8

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    C.ScrollBar.vertical: C.ScrollBar {
        id: bar
        policy: C.ScrollBar.AlwaysOn
    }
    model: MonitoredLines {
        id: lines
        objectName: "lines"
        model: Model
    }
    header: Column {
        width: list.lineWidth
        topPadding: 6
        Hairline {
            width: list.lineWidth
        }
        PlainText {
            objectName: "none"
            visible: lines.count === 0
            width: list.lineWidth
            topPadding: 18
            bottomPadding: 18
            text: Model.t("auto.none")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
    }
    delegate: Item {
        id: entry

        required property int index
        required property string kind
        required property var line

        objectName: "line-" + kind
        width: list.lineWidth
        height: loader.height

        Loader {
            id: loader
            x: entry.line.tree ? 20 : 0
            width: entry.width - x
            sourceComponent: entry.kind === "account" ? account
                : entry.kind === "section" ? section
                : entry.kind === "folder" ? folder : row
        }
        Component {
            id: account
            AccountHeader {
                name: entry.line.accName
                count: entry.line.count
                access: entry.line.access
            }
        }
        Component {
            id: section
            MonitoredSection {
                line: entry.line
                onClicked: lines.toggleOpen(entry.line.openKey)
            }
        }
        Component {
            id: folder
            FolderHeaderLine {
                line: entry.line
                onToggled: lines.toggleNode(entry.index)
            }
        }
        Component {
            id: row
            MonitoredLine {
                line: entry.line
                onToggled: lines.toggleNode(entry.index)
                onSwitched: on => lines.setEnabled(entry.index, on)
                onRemoved: lines.remove(entry.index)
                onDetailsToggled: lines.toggleDetails(entry.index)
            }
        }
    }
}
