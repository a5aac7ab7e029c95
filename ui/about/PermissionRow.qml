import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// Whether Dovane may move messages out of Outlook, with the way to withdraw that permission,
// and the hint on how it is given.
ColumnLayout {
    id: permission

    readonly property bool allowed: Model.cleanup.enabled

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Layout.minimumHeight: 38
        spacing: 12
        Text {
            text: Model.t("ab.perm.title")
            font: Typo.sized(15, Font.Normal)
            color: Theme.fg
        }
        Item {
            Layout.fillWidth: true
        }
        Text {
            objectName: "permState"
            text: Model.t(permission.allowed ? "ab.perm.on" : "ab.perm.off")
            font: Typo.sized(15, Font.Normal)
            color: permission.allowed ? Theme.okText : Theme.fg
        }
        OutlinePill {
            objectName: "withdraw"
            visible: permission.allowed
            pillHeight: 36
            text: Model.t("ab.perm.withdraw")
            enabled: !Model.cleanup.busy
            onClicked: Model.cleanup.turnOff()
        }
    }
    Text {
        Layout.fillWidth: true
        text: Model.t("ab.perm.hint")
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
