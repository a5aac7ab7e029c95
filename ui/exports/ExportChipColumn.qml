import QtQuick
import Dovane.Ui

// The action column of an export card or row: one chip per action, in order, then the More
// menu when it is due; centred, 8 apart.
Column {
    id: column

    property ExportList list
    property int row: -1
    property var chips: []
    property bool more: false

    spacing: 8

    Repeater {
        model: column.chips
        delegate: ChipButton {
            required property string modelData

            objectName: "chip-" + modelData
            anchors.horizontalCenter: parent.horizontalCenter
            text: column.list ? column.list.title(modelData) : modelData
            fixedWidth: ExportList.ChipWidth
            onClicked: column.list.run(modelData, column.row)
        }
    }
    ExportMenu {
        objectName: "more"
        visible: column.more
        anchors.horizontalCenter: parent.horizontalCenter
        list: column.list
        row: column.row
    }
}
