import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The history tab: everything Dovane did, newest first, with the filter chips, the "Show paths"
// switch of the advanced mode, the list and the closing note. The list makes rows only for
// what is on screen, so a long history opens as fast as a short one.
ContentColumn {
    id: screen

    objectName: "HistoryScreen"
    topPadding: 12

    HistoryState {
        id: historyState
        model: Model
    }
    HistoryList {
        id: rows
        objectName: "rows"
        model: Model
        filter: historyState.filter
    }

    contentItem: ColumnLayout {
        spacing: 0

        TabHeader {
            Layout.fillWidth: true
            title: Model.t("tab.history")
            chips: historyState.chips
            selected: historyState.filter
            onChose: value => historyState.choose(value)
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 0
            Text {
                textFormat: Text.PlainText
                objectName: "subtitle"
                Layout.fillWidth: true
                text: Model.t("hist.sub")
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            Item {
                Layout.minimumWidth: 12
            }
            BoxToggle {
                objectName: "showPaths"
                visible: historyState.pathsOffered
                text: Model.t("hist.showPaths")
                checked: historyState.showPaths
                onToggledTo: on => {
                    historyState.setShowPaths(on)
                    checked = Qt.binding(() => historyState.showPaths)
                }
            }
        }
        Hairline {
            Layout.fillWidth: true
            Layout.topMargin: 8
        }
        Text {
            textFormat: Text.PlainText
            objectName: "empty"
            Layout.fillWidth: true
            visible: rows.loaded && rows.count === 0
            topPadding: 24
            bottomPadding: 24
            text: Model.t("act.empty")
            font: Typo.sized(17, Font.Normal)
            color: Theme.mute
        }
        ListView {
            id: list
            objectName: "list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: rows
            boundsBehavior: Flickable.StopAtBounds
            reuseItems: true
            C.ScrollBar.vertical: ThemedScrollBar {
                id: bar
                view: list
            }
            // The rows keep clear of the bar while it shows.
            readonly property real rowWidth: width - (bar.visible ? bar.width + 6 : 0)

            delegate: HistoryRow {
                width: list.rowWidth
                screen: historyState
                historyList: rows
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "footer"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: Model.t("hist.footer")
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
    }
}
