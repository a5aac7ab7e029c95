import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The header line of a tab's page: its title, then at the trailing end its chips (each
// {value, title}), bottom-aligned. `chose` reports a click on a chip.
RowLayout {
    id: header

    property string title
    property var chips: []
    property var selected
    signal chose(var value)

    spacing: 0

    Text {
        textFormat: Text.PlainText
        objectName: "title"
        Layout.alignment: Qt.AlignBottom
        text: header.title
        font.family: Typo.family
        font.pixelSize: 40
        font.weight: Font.DemiBold
        font.letterSpacing: -1
        color: Theme.fg
    }
    Item {
        Layout.fillWidth: true
    }
    Row {
        Layout.alignment: Qt.AlignBottom
        spacing: 20
        Repeater {
            model: header.chips
            delegate: HeaderChip {
                required property var modelData
                objectName: "chip-" + modelData.value
                text: modelData.title
                selected: modelData.value === header.selected
                onClicked: header.chose(modelData.value)
            }
        }
    }
}
