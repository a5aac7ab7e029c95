import QtQuick
import Dovane.Ui

// What the review window shows when no message is listed: why, and, when a facet is chosen, the
// button that empties the facets (keeping the mode and the user's keeps).
Item {
    id: empty

    required property ReviewSession session

    Column {
        anchors.centerIn: parent
        width: Math.min(460, empty.width - 28)
        spacing: 10
        Text {
            textFormat: Text.PlainText
            objectName: "emptyText"
            width: parent.width
            text: empty.session.emptyText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
        OutlinePill {
            objectName: "resetChoice"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: empty.session.resetShown
            pillHeight: 36
            text: Model.t("fr.reset")
            onClicked: empty.session.resetChoice()
        }
    }
}
