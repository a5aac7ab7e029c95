import QtQuick
import Dovane.Ui

// One row of the archive's folder list: the fold chevron (or its empty slot), the icon, the
// name and the message count, indented by depth. A click lists the folder.
Item {
    id: row

    property string title
    property string symbol
    property string countText
    property int level: 0
    property string folderPath
    property bool folds: false
    property bool folded: false
    property bool selected: false
    signal chosen()
    signal foldToggled()

    height: 30

    Rectangle {
        x: 4
        width: row.width - 8
        height: row.height
        radius: 7
        color: row.selected ? Theme.alpha(Theme.accent, 0.14) : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: Motion.text
                easing.type: Easing.OutQuad
            }
        }
    }
    TapHandler {
        onTapped: row.chosen()
    }
    Row {
        x: row.level * 14 + 8
        width: row.width - x - 10
        height: row.height
        spacing: 6

        Item {
            width: 14
            height: 18
            anchors.verticalCenter: parent.verticalCenter

            StyledButton {
                objectName: "foldChevron"
                visible: row.folds
                anchors.fill: parent
                focusPolicy: Qt.NoFocus
                contentItem: Symbol {
                    symbol: row.folded ? "chevron.right" : "chevron.down"
                    size: 9
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.mute
                }
                onClicked: row.foldToggled()
            }
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: row.symbol
            size: 13
            color: row.selected ? Theme.accent : Theme.mute
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 14 - 6 - 13 - 6 - 4 - number.implicitWidth - 6
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font: Typo.sized(14, row.selected ? Font.DemiBold : Font.Normal)
            color: Theme.fg
        }
        Text {
            textFormat: Text.PlainText
            id: number
            anchors.verticalCenter: parent.verticalCenter
            text: row.countText
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
        }
    }
}
