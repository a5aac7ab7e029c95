import QtQuick
import Dovane.Ui

// A card of the pro side panel, the full panel width: its title, then its content, 10 apart
// and 16 in from every side, on a soft rounded rectangle without border or shadow.
Rectangle {
    id: card

    property string title
    // Children declared inside the card go below its title.
    default property alias content: column.data

    width: 330
    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: Theme.soft

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10

        Text {
            textFormat: Text.PlainText
            objectName: "cardTitle"
            width: parent.width
            text: card.title
            font: Typo.sized(13, Font.DemiBold)
            color: Theme.mute
            elide: Text.ElideRight
        }
    }
}
