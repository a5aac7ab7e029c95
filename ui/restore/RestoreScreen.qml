import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The main window's restore screen: nothing while no restore runs, the envelope with the
// progress and Stop while one runs, then its outcome with the ways on.
Item {
    id: screen

    objectName: "RestoreScreen"

    RestoreScreenState {
        id: restore
    }

    Loader {
        anchors.fill: parent
        sourceComponent: restore.face === RestoreScreenState.Working ? working
                       : restore.face === RestoreScreenState.Result ? result : null
    }

    Component {
        id: working
        ContentColumn {
            objectName: "restoreWorking"
            contentItem: ColumnLayout {
                spacing: 0

                Item { Layout.fillHeight: true }
                NIconAnimation {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 300
                    Layout.preferredHeight: 300
                }
                Item { Layout.fillHeight: true; Layout.minimumHeight: 12 }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: card.implicitHeight + 48
                    radius: 14
                    color: Theme.soft

                    ColumnLayout {
                        id: card
                        x: 24
                        y: 24
                        width: parent.width - 48
                        spacing: 12

                        Text {
                            textFormat: Text.PlainText
                            text: Model.t("rs.title")
                            font: Typo.sized(20, Font.DemiBold)
                            color: Theme.fg
                        }
                        C.ProgressBar {
                            visible: !restore.hasProgress
                            Layout.fillWidth: true
                            indeterminate: true
                        }
                        ProgressBarBlock {
                            objectName: "restoreBar"
                            visible: restore.hasProgress
                            Layout.fillWidth: true
                            value: restore.smooth
                            percent: restore.percent
                            label: restore.progressLabel
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "restoreCounts"
                            visible: restore.hasProgress
                            Layout.fillWidth: true
                            text: restore.counts
                            wrapMode: Text.Wrap
                            font: Typo.sized(14, Font.Normal)
                            color: Theme.mute
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: Model.t("rs.note")
                            wrapMode: Text.Wrap
                            font: Typo.sized(14, Font.Normal)
                            color: Theme.mute
                        }
                    }
                }
                Item { Layout.preferredHeight: 16 }
                OutlinePill {
                    objectName: "restoreStop"
                    pillHeight: 44
                    enabled: !restore.stopping
                    text: Model.t(restore.stopping ? "ar.restore.stopping" : "ar.restore.stop")
                    onClicked: restore.stop()
                }
                Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }
            }
        }
    }

    Component {
        id: result
        ContentColumn {
            objectName: "restoreResult"
            topPadding: 12
            contentItem: ColumnLayout {
                spacing: 12

                Card {
                    contentItem: ColumnLayout {
                        spacing: 8
                        ToneDisc {
                            tone: restore.stopped || restore.hadProblems ? Tone.Warn : Tone.Ok
                            symbol: restore.stopped ? "pause.fill"
                                  : restore.hadProblems ? "exclamationmark" : "checkmark"
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "restoreTitle"
                            Layout.fillWidth: true
                            text: Model.t(restore.stopped ? "rs.stopped" : "rs.finished")
                            font: Typo.sized(22, Font.Bold)
                            color: Theme.fg
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "restoreText"
                            visible: restore.resultText !== ""
                            Layout.fillWidth: true
                            text: restore.resultText
                            textFormat: Text.PlainText
                            font: Typo.body
                            color: Theme.fg
                            wrapMode: Text.Wrap
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "restoreLeft"
                            visible: restore.stopped
                            Layout.fillWidth: true
                            text: restore.leftText
                            font: Typo.body
                            color: Theme.warnText
                            wrapMode: Text.Wrap
                        }
                    }
                }
                Item { Layout.fillHeight: true }
                NavBar {
                    objectName: "bar"
                    Layout.fillWidth: true
                    leftButton: restore.leftCount >= 1 ? doneSecondary : null
                    rightButton: restore.leftCount >= 1 ? continueButton : donePrimary
                }
                NavBtn {
                    id: doneSecondary
                    title: Model.t("rs.done")
                    action: () => restore.close()
                }
                NavBtn {
                    id: donePrimary
                    title: Model.t("rs.done")
                    kind: BigButton.Primary
                    action: () => restore.close()
                }
                NavBtn {
                    id: continueButton
                    title: Model.t("rs.continue")
                    kind: BigButton.Primary
                    action: () => restore.continueRun()
                }
            }
        }
    }
}
