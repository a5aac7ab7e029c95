import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// Above the monitored folders: their number, Remove label (outside the standard mode, it opens
// the label management sheet) and + Add label (to the scan tab).
RowLayout {
    id: heading

    property AutomationState automation

    PlainText {
        objectName: "monitoredTitle"
        text: heading.automation.monitoredTitle
        font: Typo.sized(13, Font.DemiBold)
        color: Theme.mute
    }
    Item {
        Layout.fillWidth: true
    }
    RowLayout {
        spacing: 8
        OutlinePill {
            objectName: "removeLabel"
            visible: heading.automation.advanced
            pillHeight: 30
            text: Model.t("lbl.removeLabel")
            HelpTip {
                text: Model.t("lbl.removeLabel.help")
                shown: parent.hoverFlag
            }
            onClicked: heading.automation.openSheet()
        }
        OutlinePill {
            objectName: "addLabel"
            pillHeight: 30
            text: Model.t("lbl.addLabel")
            HelpTip {
                text: Model.t("lbl.addLabel.help")
                shown: parent.hoverFlag
            }
            onClicked: heading.automation.addLabel()
        }
    }
}
