import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The card shown while deleting is off: what turning it on means, the terms, the consent box
// (`ack`, kept by the flow's view) and the button that asks before turning it on.
Card {
    id: card

    objectName: "offCard"

    required property FreeFlowState flow
    property bool ack: false
    signal ackRequested(bool on)

    contentItem: ColumnLayout {
        spacing: 12

        Text {
            textFormat: Text.PlainText
            objectName: "offTitle"
            Layout.fillWidth: true
            text: Model.t("cl.off.title")
            font: Typo.sized(19, Font.DemiBold)
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Model.t("cl.off.text")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Model.t("cl.off.summary")
            font: Typo.sized(14, Font.Normal)
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        TextLink {
            objectName: "terms"
            text: Model.t("cl.off.terms")
            size: 14
            onClicked: card.flow.openTerms()
        }
        TickBox {
            objectName: "ack"
            Layout.fillWidth: true
            wrap: true
            tick: card.ack
            text: Model.t("cl.off.check")
            font: Typo.sized(15, Font.Normal)
            onTickRequested: on => card.ackRequested(on)
        }
        RowLayout {
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            PrimaryPill {
                objectName: "turnOn"
                enabled: card.ack
                text: Model.t("cl.off.turnOn")
                onClicked: card.flow.turnOn()
            }
        }
    }
}
