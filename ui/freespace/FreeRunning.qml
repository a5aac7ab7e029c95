import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The removal run under way: its bar, how far it is, and the stop that ends it after the batch
// in progress.
ColumnLayout {
    id: running

    objectName: "freeRunning"

    required property FreeRunState run

    spacing: 14

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Model.t("cl.run.title")
        font: Typo.sized(19, Font.DemiBold)
        color: Theme.fg
    }
    AccentBar {
        objectName: "runBar"
        Layout.fillWidth: true
        value: running.run.done
        to: running.run.barTo
    }
    Text {
        textFormat: Text.PlainText
        objectName: "runProgress"
        Layout.fillWidth: true
        text: running.run.progressText
        font: Typo.sized(14, Font.Normal)
        color: Theme.mute
    }
    RowLayout {
        Layout.fillWidth: true
        Item {
            Layout.fillWidth: true
        }
        PrimaryPill {
            objectName: "stop"
            text: Model.t("cl.run.stop")
            onClicked: running.run.stop()
        }
    }
}
