import QtQuick
import Dovane.Ui

// The expanded part of a folder row in the advanced mode: up to six messages of the folder as
// the model has read them (or reading, failed, empty), the label line, the latest runs and a
// note. It starts nothing itself.
Column {
    id: expanded

    required property string folder
    required property string account

    spacing: 8
    leftPadding: 32 + 24 * facts.depth
    rightPadding: 8
    bottomPadding: 12

    readonly property real inner: width - leftPadding - rightPadding

    FolderFacts {
        id: facts
        model: Model
        folder: expanded.folder
    }
    PreviewState {
        id: preview
        model: Model
        folder: expanded.folder
    }

    PlainText {
        objectName: "previewTitle"
        text: facts.previewTitle
        font: Typo.sized(13, Font.DemiBold)
        color: Theme.mute
    }
    PlainText {
        objectName: "previewNote"
        visible: preview.phase !== "rows"
        width: expanded.inner
        wrapMode: Text.Wrap
        text: preview.phase === "failed" ? Model.t("adv.readFail")
            : preview.phase === "empty" ? Model.t("adv.empty") : Model.t("adv.reading")
        font: Typo.sized(14, Font.Normal)
        color: preview.phase === "failed" ? Theme.warnText : Theme.mute
    }
    Repeater {
        objectName: "previewRows"
        model: preview.rows
        Column {
            required property var modelData
            width: expanded.inner
            spacing: 1
            PlainText {
                width: parent.width
                text: parent.modelData.subject
                elide: Text.ElideRight
                maximumLineCount: 1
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
        }
    }
    PlainText {
        objectName: "labelLine"
        topPadding: 2
        width: expanded.inner
        text: facts.labelLine
        elide: Text.ElideRight
        font: Typo.sized(14, Font.Normal)
        color: Theme.fg
    }
    RunsList {
        fid: expanded.folder
        acc: expanded.account
    }
    PlainText {
        width: expanded.inner
        text: Model.t("adv.note")
        wrapMode: Text.Wrap
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
    }
}
