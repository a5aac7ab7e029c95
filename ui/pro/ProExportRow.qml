import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// An export of the export page in the pro mode: its date and state line, "Last export" on the
// last one, on a rounded outline that is filled and accented while it is the selected export.
// A click selects it for the side panel.
Item {
    id: proRow

    property ExportList list
    property int row: -1
    property var entry
    property bool selected: false

    signal chosen(string root)

    implicitHeight: content.implicitHeight + 24

    ProToneColor {
        id: lineColor
        tone: proRow.entry ? proRow.entry.tone : ""
    }
    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        radius: 12
        color: proRow.selected ? Theme.soft : "transparent"
        border.width: proRow.selected ? 1.5 : 1
        border.color: proRow.selected ? Theme.accent : Theme.dash
    }
    RowLayout {
        id: content
        x: 16
        y: 12
        width: proRow.width - 32
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 3
            Text {
                textFormat: Text.PlainText
                objectName: "date"
                text: proRow.entry ? proRow.entry.at : ""
                font: Typo.sized(17, Font.DemiBold)
                color: Theme.fg
            }
            Text {
                objectName: "stateLine"
                Layout.fillWidth: true
                text: proRow.entry ? proRow.entry.main : ""
                textFormat: Text.PlainText
                font: Typo.sized(14, Font.Normal)
                color: lineColor.color
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "lastMark"
            visible: proRow.entry ? proRow.entry.card : false
            Layout.leftMargin: 8
            text: Model.t("dash.lastExport")
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
        }
    }
    PointerArea {}
    TapHandler {
        onTapped: if (proRow.entry) proRow.chosen(proRow.entry.root)
    }
}
