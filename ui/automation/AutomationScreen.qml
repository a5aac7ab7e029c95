import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The automation tab: the state line with Simulate and Run now (outside the standard mode), the
// title, the schedule card, the preview card of a dry run, the monitored folders and the footer;
// the label management sheet over it while the model says so.
ContentColumn {
    id: screen

    objectName: "AutomationScreen"
    topPadding: 4

    AutomationState {
        id: automation
        objectName: "automation"
        model: Model
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            objectName: "stateRow"
            Layout.fillWidth: true
            Row {
                spacing: 10
                Rectangle {
                    objectName: "stateDot"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: automation.off ? Theme.dash : Theme.okDot
                }
                PlainText {
                    objectName: "stateText"
                    text: automation.stateText
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.mute
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Row {
                objectName: "runButtons"
                visible: automation.advanced
                spacing: 8
                OutlinePill {
                    objectName: "simulate"
                    pillHeight: 36
                    text: Model.t("adv.simulate")
                    onClicked: automation.simulate()
                }
                OutlinePill {
                    objectName: "runNow"
                    pillHeight: 36
                    text: Model.t("auto.runNow")
                    onClicked: automation.runNow()
                }
            }
        }
        PlainText {
            objectName: "title"
            text: Model.t("tab.automation")
            font.family: Typo.family
            font.pixelSize: 40
            font.weight: Font.DemiBold
            font.letterSpacing: -1
            color: Theme.fg
        }
        PlainText {
            text: Model.t("auto.sub")
            font: Typo.sized(17, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.topMargin: 8
        }
        ScheduleCard {
            automation: automation
            Layout.fillWidth: true
            Layout.topMargin: 14
        }
        PreviewCard {
            objectName: "previewCard"
            visible: automation.preview
            automation: automation
            Layout.fillWidth: true
            Layout.topMargin: 14
        }
        MonitoredHeading {
            automation: automation
            Layout.fillWidth: true
            Layout.topMargin: 12
        }
        MonitoredList {
            objectName: "monitored"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        PlainText {
            objectName: "footer"
            text: Model.t("auto.footer")
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.topMargin: 14
        }
    }

    ManageLabelsSheet {
        shown: automation.sheetOpen
        busy: automation.labelBusy
        onClosing: automation.closeSheet()
    }
}
