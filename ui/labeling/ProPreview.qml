import QtQuick
import Dovane.Ui

// The preview tab of the pro folder panel: the folder's own message count, up to six of its
// messages as the model has read them (or reading, failed, empty), the label line and a note.
Column {
    id: preview

    property string folder
    property FolderFacts facts

    spacing: 8

    PreviewState {
        id: loaded
        model: Model
        folder: preview.folder
    }

    PlainText {
        objectName: "previewTitle"
        text: preview.facts.previewTitle
        font: Typo.sized(13, Font.DemiBold)
        color: Theme.mute
    }
    PlainText {
        objectName: "previewNote"
        visible: loaded.phase !== "rows"
        width: preview.width
        wrapMode: Text.Wrap
        text: loaded.phase === "failed" ? Model.t("adv.readFail")
            : loaded.phase === "empty" ? Model.t("adv.empty") : Model.t("adv.reading")
        font: Typo.sized(14, Font.Normal)
        color: loaded.phase === "failed" ? Theme.warnText : Theme.mute
    }
    Repeater {
        objectName: "previewRows"
        model: loaded.rows
        Column {
            required property var modelData
            objectName: "previewRow"
            width: preview.width
            topPadding: 6
            bottomPadding: 6
            spacing: 2
            PlainText {
                width: parent.width
                text: parent.modelData.subject
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Typo.sized(15, Font.Normal)
                color: Theme.fg
            }
            PlainText {
                width: parent.width
                text: parent.modelData.line
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
            }
            Rectangle {
                width: parent.width
                height: 1
                color: Theme.line
            }
        }
    }
    PlainText {
        objectName: "labelLine"
        topPadding: 4
        width: preview.width
        text: preview.facts.labelLine
        wrapMode: Text.Wrap
        font: Typo.sized(14, Font.Normal)
        color: Theme.fg
    }
    PlainText {
        width: preview.width
        text: Model.t("adv.note")
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
