import QtQuick
import QtQuick.Layouts
import Dovane.Ui
import QtQuick.Templates as T

// The end of an export: the verdict card with its warnings and counts, the copy note, where the
// export is (or the temporary copy kept after a failure), and the way out.
// Like every run screen it spans the width the window gives its content, with no margins of
// its own.
T.Pane {
    id: screen

    objectName: "ExportDoneView"
    padding: 0
    topPadding: 12
    background: null

    ExportDoneState {
        id: done
        objectName: "done"
        model: Model
    }

    contentItem: ColumnLayout {
        spacing: 12

        Card {
            objectName: "resultCard"
            contentItem: ColumnLayout {
                spacing: 8
                ToneDisc {
                    objectName: "disc"
                    tone: done.tone
                    symbol: done.symbol
                }
                PlainText {
                    objectName: "verdict"
                    Layout.fillWidth: true
                    text: done.title
                    font: Typo.sized(22, Font.Bold)
                    color: Theme.fg
                    wrapMode: Text.Wrap
                }
                PlainText {
                    objectName: "early"
                    visible: done.earlyLine !== ""
                    Layout.fillWidth: true
                    text: done.earlyLine
                    font: Typo.body
                    color: done.earlyIsError ? Theme.errText : Theme.warnText
                    wrapMode: Text.Wrap
                }
                PlainText {
                    objectName: "unaccounted"
                    visible: done.unaccountedLine !== ""
                    Layout.fillWidth: true
                    text: done.unaccountedLine
                    font: Typo.body
                    color: Theme.warnText
                    wrapMode: Text.Wrap
                }
                PlainText {
                    objectName: "partialDl"
                    visible: done.partialLine !== ""
                    Layout.fillWidth: true
                    text: done.partialLine
                    font: Typo.body
                    color: Theme.warnText
                    wrapMode: Text.Wrap
                }
                PlainText {
                    objectName: "count"
                    visible: done.countLine !== ""
                    Layout.fillWidth: true
                    text: done.countLine
                    font: Typo.body
                    color: Theme.fg
                }
                PlainText {
                    objectName: "problems"
                    visible: done.problemsLine !== ""
                    Layout.fillWidth: true
                    text: done.problemsLine
                    font: Typo.body
                    color: Theme.warnText
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: done.bullets
                    delegate: PlainText {
                        required property string modelData
                        objectName: "bullet"
                        text: modelData
                        font: Typo.callout
                        color: Theme.fg
                    }
                }
                Text {
                    objectName: "notInHistory"
                    visible: done.historyLine !== ""
                    Layout.fillWidth: true
                    text: done.historyLine
                    textFormat: Text.PlainText
                    font: Typo.body
                    color: Theme.warnText
                    wrapMode: Text.Wrap
                }
            }
        }
        ErrorNotice {
            objectName: "errorBanner"
            visible: done.errorText !== ""
            Layout.fillWidth: true
            text: done.errorText
        }
        PlainText {
            objectName: "copyNote"
            visible: done.copyNote
            Layout.fillWidth: true
            text: Model.t("exp.copyNotBackup")
            font: Typo.callout
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        TextEdit {
            objectName: "dest"
            visible: done.destLine !== ""
            Layout.fillWidth: true
            text: done.destLine
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            font: Typo.callout
            color: Theme.mute
            wrapMode: TextEdit.Wrap
        }
        TextEdit {
            objectName: "kept"
            visible: done.keptLine !== ""
            Layout.fillWidth: true
            text: done.keptLine
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            font: Typo.caption
            color: Theme.mute
            wrapMode: TextEdit.WrapAnywhere
        }
        OutlinePill {
            objectName: "archive"
            visible: done.archiveRow
            pillHeight: 40
            text: Model.t("ar.open")
            onClicked: done.openArchive()
        }
        Item { Layout.fillHeight: true }
        NavBar {
            objectName: "bar"
            Layout.fillWidth: true
            leftButton: done.showsFolder ? showButton : null
            rightButton: NavBtn {
                title: Model.t("nav.done")
                kind: BigButton.Primary
                action: () => done.done()
            }
        }
        NavBtn {
            id: showButton
            title: Model.t("exp.show")
            action: () => done.showFolder()
        }
    }
}
