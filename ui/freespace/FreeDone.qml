import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The end of a removal run: what moved, what stayed and why, where the messages are now, the
// permanent deletion of what the run moved, and the way back to the start.
ColumnLayout {
    id: doneView

    objectName: "freeDone"

    required property FreeRunState run

    spacing: 14

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: Model.t("cl.done.title")
        font: Typo.sized(19, Font.DemiBold)
        color: Theme.fg
    }
    Card {
        contentItem: ColumnLayout {
            spacing: 8
            Text {
                textFormat: Text.PlainText
                objectName: "moved"
                Layout.fillWidth: true
                text: doneView.run.movedLine
                font: Typo.sized(17, Font.DemiBold)
                color: Theme.fg
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "stopped"
                visible: doneView.run.stopped
                Layout.fillWidth: true
                text: Model.t("cl.done.stopped")
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "failed"
                visible: text !== ""
                Layout.fillWidth: true
                text: doneView.run.failedLine
                font: Typo.sized(14, Font.Normal)
                color: Theme.warnText
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "unknown"
                visible: text !== ""
                Layout.fillWidth: true
                text: doneView.run.unknownLine
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "skipped"
                visible: text !== ""
                Layout.fillWidth: true
                text: doneView.run.skippedLine
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                objectName: "where"
                Layout.fillWidth: true
                text: Model.t("cl.done.where")
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        ChipButton {
            objectName: "purge"
            visible: doneView.run.purgeOffered
            // a purge under way takes no second one; the busy row says what runs
            enabled: !doneView.run.busy
            opacity: enabled ? 1 : 0.4
            text: Model.t("cl.done.purge")
            tint: Theme.errText
            onClicked: doneView.run.purgeNow()
        }
        Item {
            Layout.fillWidth: true
        }
        PrimaryPill {
            objectName: "finish"
            text: Model.t("cl.done.ok")
            onClicked: doneView.run.finish()
        }
    }
    RowLayout {
        objectName: "purging"
        visible: doneView.run.busy
        spacing: 8
        Spinner {}
        Text {
            textFormat: Text.PlainText
            text: doneView.run.busyText
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }
}
