import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The summary's accounts: for each, a separator, its line with what it holds, and its folder
// tree; as a plain column, or in a 340 high scrolling area when the trees have more than 12 rows.
Item {
    id: groups

    required property FreeTreeState tree

    objectName: "freeGroups"
    implicitHeight: tree.scrolls ? 340 : plain.implicitHeight

    Column {
        id: plain
        visible: !groups.tree.scrolls
        width: parent.width
        Repeater {
            model: groups.tree.scrolls ? null : groups.tree.groups
            delegate: entry
        }
    }
    ListView {
        id: scrolling
        objectName: "groupsScroll"
        visible: groups.tree.scrolls
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: groups.tree.scrolls ? groups.tree.groups : null
        delegate: entry
        Accessible.role: Accessible.List
        C.ScrollBar.vertical: ThemedScrollBar {
            view: scrolling
        }
    }

    Component {
        id: entry
        ColumnLayout {
            id: row

            required property string key
            required property string kind
            required property string name
            required property int depth
            required property string counts
            required property bool hasKids
            required property bool open

            // Clear of the scroll bar when the list scrolls.
            width: groups.width - (groups.tree.scrolls ? 14 : 0)
            spacing: 0

            Hairline {
                visible: row.kind === "account"
                Layout.fillWidth: true
            }
            RowLayout {
                objectName: "accountLine"
                visible: row.kind === "account"
                Layout.fillWidth: true
                Layout.minimumHeight: 44
                Text {
                    objectName: "accountName"
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    font: Typo.sized(17, Font.DemiBold)
                    color: Theme.fg
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "accountCounts"
                    text: row.counts
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.mute
                }
            }
            FreeTreeRow {
                objectName: "treeRow"
                visible: row.kind === "folder"
                Layout.fillWidth: true
                rowId: row.key
                name: row.name
                depth: row.depth
                counts: row.counts
                hasKids: row.hasKids
                open: row.open
                onToggled: id => groups.tree.toggle(id)
            }
        }
    }
}
