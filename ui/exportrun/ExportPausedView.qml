import QtQuick
import QtQuick.Layouts
import Dovane.Ui
import QtQuick.Templates as T

// An export that stopped before it was finished: why, what is kept, and the three ways on:
// continue, finish now as an incomplete export, or give up and delete the temporary copy.
// Like every run screen it spans the width the window gives its content, with no margins of
// its own.
T.Pane {
    id: screen

    objectName: "ExportPausedView"
    padding: 0
    topPadding: 12
    background: null

    ExportPausedState {
        id: paused
        objectName: "paused"
        model: Model
    }

    contentItem: ColumnLayout {
        spacing: 14

        Card {
            objectName: "pausedCard"
            contentItem: ColumnLayout {
                spacing: 10
                ToneDisc {
                    tone: Tone.Warn
                    symbol: "pause.fill"
                }
                PlainText {
                    text: Model.t("exp.pause.title")
                    font: Typo.sized(22, Font.Bold)
                    color: Theme.fg
                }
                PlainText {
                    objectName: "reason"
                    Layout.fillWidth: true
                    text: paused.reasonText
                    font: Typo.body
                    color: Theme.fg
                    wrapMode: Text.Wrap
                }
                PlainText {
                    objectName: "blocked"
                    visible: paused.blockedNote !== ""
                    Layout.fillWidth: true
                    text: paused.blockedNote
                    font: Typo.body
                    color: Theme.mute
                    wrapMode: Text.Wrap
                }
            }
        }
        ErrorNotice {
            objectName: "error"
            visible: paused.errorText !== ""
            Layout.fillWidth: true
            text: paused.errorText
        }
        PillButton {
            objectName: "finish"
            visible: paused.offersFinish
            enabled: !paused.resuming
            text: Model.t("exp.pause.finish")
            onClicked: paused.finishNow()
        }
        Item { Layout.fillHeight: true }
        NavBar {
            objectName: "bar"
            Layout.fillWidth: true
            leftButton: NavBtn {
                title: Model.t("exp.pause.discard")
                danger: true
                enabled: !paused.resuming
                action: () => paused.confirmDiscard()
            }
            rightButton: NavBtn {
                title: paused.continueTitle
                kind: BigButton.Primary
                enabled: !paused.resuming
                action: () => paused.continueExport()
            }
        }
    }
}
