import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The per-folder table of a labeling run, grouped by account; read-only. Entries are made as
// they scroll into view, so a run over many folders builds only what is seen.
Rectangle {
    id: sheet

    readonly property int wFound: 70
    readonly property int wAdded: 80
    readonly property int wHad: 96
    readonly property int wLabel: 170
    readonly property int wState: 24

    radius: 14
    color: Theme.soft
    clip: true

    ResultTableRows {
        id: rows
        model: Model
    }

    ListView {
        id: list
        objectName: "resultList"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 12
        bottomMargin: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: rows.entries
        C.ScrollBar.vertical: ThemedScrollBar {
            view: sheet
        }

        delegate: Loader {
            id: entry
            required property var model
            width: ListView.view.width
            sourceComponent: entry.model.kind === "head" ? groupHead : folderRow
        }
    }

    Component {
        id: groupHead
        ResultGroupHead {
            table: sheet
            entry: parent ? parent.model : null
        }
    }
    Component {
        id: folderRow
        ResultRow {
            table: sheet
            entry: parent ? parent.model : null
        }
    }
}
