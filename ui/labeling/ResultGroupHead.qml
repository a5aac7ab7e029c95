import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The head of one account's group in the result table: the account and its folder count, the
// column headings and a line.
Column {
    id: head

    property Item table
    property var entry

    objectName: "groupHead"
    width: parent ? parent.width : 0
    topPadding: entry && entry.first ? 2 : 18

    RowLayout {
        width: parent.width
        PlainText {
            objectName: "account"
            Layout.fillWidth: true
            text: head.entry ? head.entry.title : ""
            font: Typo.sized(15, Font.DemiBold)
            color: Theme.fg
            elide: Text.ElideRight
        }
        PlainText {
            objectName: "folderCount"
            text: head.entry ? head.entry.count : ""
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }
    Item { width: 1; height: 6 }
    RowLayout {
        width: parent.width
        height: 24
        spacing: 12
        ResultHeading { key: "done.col.folder" }
        ResultHeading { key: "done.col.found"; columnWidth: head.table.wFound; alignRight: true }
        ResultHeading { key: "done.col.labeled"; columnWidth: head.table.wAdded; alignRight: true }
        ResultHeading { key: "done.col.had"; columnWidth: head.table.wHad; alignRight: true }
        ResultHeading { key: "done.col.label"; columnWidth: head.table.wLabel }
        Item { Layout.preferredWidth: head.table.wState; Layout.preferredHeight: 1 }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: Theme.line
    }
}
