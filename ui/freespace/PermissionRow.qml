import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The about tab's row on moving messages out of the mail client: allowed or not, the withdrawal
// (never the granting, which only the free-space tab does), and what it means.
ColumnLayout {
    id: row

    objectName: "PermissionRow"

    spacing: 6

    PermissionState {
        id: permission
        model: Model
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 38
        spacing: 12
        Text {
            textFormat: Text.PlainText
            text: Model.t("ab.perm.title")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        Text {
            textFormat: Text.PlainText
            objectName: "permState"
            text: Model.t(permission.allowed ? "ab.perm.on" : "ab.perm.off")
            font: Typo.sized(15, Font.DemiBold)
            color: permission.allowed ? Theme.okText : Theme.fg
        }
        OutlinePill {
            objectName: "withdraw"
            visible: permission.allowed
            enabled: permission.canWithdraw
            opacity: enabled ? 1 : 0.45
            pillHeight: 36
            text: Model.t("ab.perm.withdraw")
            onClicked: permission.withdraw()
        }
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Model.t("ab.perm.hint")
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    Hairline {
        Layout.fillWidth: true
        Layout.topMargin: 6
    }
}
