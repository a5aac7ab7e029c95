import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// One folder of an account's tree: indented by its depth, the disclosure arrow (its place kept
// empty without subfolders), the name, and its messages and size.
RowLayout {
    id: row

    required property string rowId
    required property string name
    required property int depth
    required property string counts
    required property bool hasKids
    required property bool open
    signal toggled(string id)

    spacing: 6
    Layout.minimumHeight: 32

    Item {
        Layout.preferredWidth: 8 + 20 * row.depth
    }
    T.AbstractButton {
        objectName: "disclosure"
        enabled: row.hasKids
        opacity: row.hasKids ? 1 : 0
        Layout.preferredWidth: 22
        Layout.preferredHeight: 32
        Accessible.name: row.name
        onClicked: row.toggled(row.rowId)
        contentItem: Symbol {
            symbol: "chevron.down"
            size: 10
            font.weight: Font.DemiBold
            color: Theme.mute
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            rotation: row.open ? 0 : -90
        }
        PointerArea {
            pointing: parent.enabled
        }
    }
    Text {
        objectName: "folderName"
        Layout.fillWidth: true
        text: row.name
        textFormat: Text.PlainText
        font: Typo.sized(14, row.depth === 0 ? Font.DemiBold : Font.Normal)
        color: Theme.fg
        maximumLineCount: 1
        elide: Text.ElideMiddle
    }
    Item {
        Layout.preferredWidth: 8
    }
    Text {
        textFormat: Text.PlainText
        objectName: "folderCounts"
        text: row.counts
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
    }
}
