import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// A folder of the tree that holds monitored folders below it: an arrow when it has children, the
// folder symbol and its name. A click anywhere on it opens or closes its branch.
Column {
    id: folderLine

    property var line: ({})

    signal toggled()

    Item {
        width: folderLine.width
        height: 34
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: folderLine.line.depth * 26 + 2
            spacing: 10
            AutoChevron {
                hasKids: folderLine.line.hasKids
                open: folderLine.line.open
                name: folderLine.line.name
                access: folderLine.line.access
                onToggled: folderLine.toggled()
            }
            Symbol {
                symbol: "folder"
                size: 14
                color: Theme.mute
            }
            PlainText {
                objectName: "folderName"
                text: folderLine.line.name
                font: Typo.sized(14, Font.DemiBold)
                color: Theme.mute
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
        }
        TapHandler {
            onTapped: if (folderLine.line.hasKids) folderLine.toggled()
        }
        PointerArea {
            pointing: folderLine.line.hasKids
        }
    }
    Hairline {
        width: folderLine.width
    }
}
