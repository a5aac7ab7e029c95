import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The about tab's advanced section: the working modes once unlocked (until then how to unlock
// them), the free-space permission, and reset (once labels were applied) and uninstall.
ColumnLayout {
    id: section

    required property AboutState about

    objectName: "advancedSection"
    spacing: 0

    Hairline {
        Layout.fillWidth: true
        Layout.topMargin: 14
    }
    WorkingModeRow {
        objectName: "modeRow"
        Layout.fillWidth: true
        Layout.topMargin: 8
        visible: section.about.modeUnlocked
    }
    Text {
        textFormat: Text.PlainText
        objectName: "modeHint"
        Layout.fillWidth: true
        Layout.topMargin: 14
        visible: !section.about.modeUnlocked
        text: Model.t("ab.modeHint")
        font: Typo.sized(14, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    PermissionRow {
        Layout.fillWidth: true
        Layout.topMargin: 14
    }
    RowLayout {
        Layout.topMargin: 18
        spacing: 20
        OutlinePill {
            objectName: "reset"
            visible: section.about.resetOffered
            pillHeight: 44
            text: Model.t("menu.reset")
            onClicked: Model.maintenance.confirmReset()
        }
        HoverRedButton {
            objectName: "uninstall"
            text: Model.t("menu.uninstall")
            onClicked: Model.maintenance.confirmUninstall()
        }
    }
}
