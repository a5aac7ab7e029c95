import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The reader pane of the archive window: the loaded message with the search words marked, and a
// way to show its file in the file manager; the envelope while nothing is selected, a warning
// and its cause when the file could not be read.
Rectangle {
    id: pane

    required property ArchiveView archive
    readonly property ArchiveReaderState reader: archive.reader

    color: Theme.bg

    Column {
        objectName: "readerEmpty"
        visible: pane.reader.phase === ArchiveReaderState.Empty
        anchors.centerIn: parent
        spacing: 14

        NIconStill {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 150
            height: 150
            opacity: 0.9
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Model.t("ar.reader.empty")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
    }
    Column {
        objectName: "readerError"
        visible: pane.reader.phase === ArchiveReaderState.Failed
        anchors.centerIn: parent
        spacing: 8

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "exclamationmark.triangle"
            size: 26
            color: Theme.dash
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: Model.t("ar.reader.error")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
        Text {
            objectName: "readerProblem"
            textFormat: Text.PlainText
            visible: text !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, pane.width - 48, 380)
            text: pane.reader.problem
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }
    // One sheet for every message and every set of search words, kept for the pane's life.
    MessageSheet {
        objectName: "messageSheet"
        visible: pane.reader.phase === ArchiveReaderState.Shown
        anchors.fill: parent
        sheet: pane.reader.sheet
        subjectInset: 42

        StyledButton {
            objectName: "showInFinder"
            x: parent.width - 16 - width
            y: 16
            width: 30
            height: 30
            Accessible.name: Model.t("ar.act.finder")
            C.ToolTip.visible: lit
            C.ToolTip.text: Model.t("ar.act.finder")
            contentItem: Symbol {
                symbol: "folder"
                size: 13
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Theme.dash
            }
            onClicked: pane.archive.showInFinder()
        }
    }
}
