import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// An export that stopped before it was finished: why, what is kept, and the three ways on:
// continue, finish now as an incomplete export, or give up and delete the temporary copy.
ContentColumn {
    id: screen

    objectName: "ExportPausedView"
    topPadding: 12

    ExportPausedState {
        id: paused
        objectName: "paused"
        model: Model
    }

    contentItem: ColumnLayout {
        spacing: 14

        Card {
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
        ErrorBanner {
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
