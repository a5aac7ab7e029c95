import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The counts of a dry run made to preview labeling: Cancel removes the card, Apply labels
// removes it and labels (not while there is nothing to label).
Rectangle {
    id: card

    property AutomationState automation

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: "transparent"
    border.width: 1
    border.color: Theme.accent

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 10
        PlainText {
            text: Model.t("lbl.preview.title")
            font: Typo.sized(16, Font.DemiBold)
            color: Theme.fg
        }
        PlainText {
            objectName: "previewText"
            text: card.automation.previewText
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 10
            Item {
                Layout.fillWidth: true
            }
            OutlinePill {
                objectName: "previewCancel"
                text: Model.t("nav.cancel")
                pillHeight: 36
                onClicked: card.automation.dismissPreview()
            }
            PrimaryPill {
                objectName: "previewApply"
                text: Model.t("lbl.preview.apply")
                enabled: card.automation.canApplyPreview
                onClicked: card.automation.applyPreview()
            }
        }
    }
}
