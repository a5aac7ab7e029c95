import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Dovane.Ui

// The right-hand column of the pro layout: the chosen folder's name, where it lies, three counts
// and two tabs, its message preview with the label it would get, and its latest runs. Without a
// folder, a one-line hint. It writes only the tab.
Item {
    id: panel

    objectName: "ProPanel"
    implicitWidth: 480
    Layout.preferredWidth: 480

    ProPanelState {
        id: shown
        model: Model
    }
    FolderFacts {
        id: folderFacts
        model: Model
        folder: shown.fid
    }

    Rectangle {
        width: 1
        height: parent.height
        color: Theme.line
    }

    PlainText {
        objectName: "empty"
        visible: shown.fid === ""
        x: 28
        y: 20
        width: parent.width - 68
        text: Model.t("pro.empty")
        font: Typo.sized(15, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        objectName: "details"
        visible: shown.fid !== ""
        x: 28
        width: parent.width - 68
        height: parent.height
        spacing: 0

        PlainText {
            objectName: "name"
            Layout.fillWidth: true
            Layout.topMargin: 20
            text: folderFacts.name
            font.family: Typo.family
            font.pixelSize: 24
            font.weight: Font.DemiBold
            font.letterSpacing: -0.4
            color: Theme.fg
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "place"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: shown.place
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
            elide: Text.ElideLeft
            maximumLineCount: 1
        }
        Row {
            objectName: "counts"
            Layout.topMargin: 14
            spacing: 28
            ProStat { objectName: "messages"; value: folderFacts.total; label: Model.t("drawer.messages") }
            ProStat { objectName: "toLabel"; value: folderFacts.toLabel; label: Model.t("drawer.toLabel") }
            ProStat { objectName: "subfolders"; value: folderFacts.subfolders; label: Model.t("drawer.subfolders") }
        }
        ProTabBar {
            Layout.fillWidth: true
            Layout.topMargin: 10
            reader: shown
        }
        C.ScrollView {
            id: scroll
            objectName: "tabContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            contentWidth: availableWidth
            C.ScrollBar.vertical: ThemedScrollBar {
                view: scroll
            }

            Loader {
                width: scroll.availableWidth
                sourceComponent: shown.tab === "log" ? log : preview
            }
        }
    }

    Component {
        id: preview
        ProPreview {
            folder: shown.fid
            facts: folderFacts
        }
    }
    Component {
        id: log
        RunsList {
            objectName: "runs"
            fid: shown.fid
            acc: shown.acc
            limit: 10
            title: false
        }
    }
}
