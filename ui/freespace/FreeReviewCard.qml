import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The review stage: the review window is open; it can be brought to the front, or closed with
// the flow going back to its start.
Card {
    id: card

    objectName: "reviewCard"

    required property FreeRunState run

    contentItem: ColumnLayout {
        spacing: 10

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Model.t("fr.open")
            font: Typo.sized(17, Font.DemiBold)
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Model.t("fr.open.sub")
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        RowLayout {
            spacing: 12
            PrimaryPill {
                objectName: "showWindow"
                text: Model.t("fr.show")
                onClicked: card.run.showWindow()
            }
            OutlinePill {
                objectName: "back"
                pillHeight: 36
                text: Model.t("cl.btn.back")
                onClicked: card.run.back()
            }
        }
    }
}
