import QtQuick
import Dovane.Ui

// A donut with its legend in a side card; nothing at all without slices. Clicks on a slice or
// its legend row report the slice when the card is `clickable` and the slice has a key.
ProSideCard {
    id: chart

    property var slices: []
    property string big
    property string small
    // "" : none
    property string selectedKey
    property bool clickable: false
    // the text at the end of each legend row, by slice index
    property var values: []

    signal selected(var slice)

    visible: slices.length > 0
    height: visible ? implicitHeight : 0

    readonly property int selectedID: {
        if (selectedKey === "") return -1
        for (const s of slices)
            if (s.hasKey && s.key === selectedKey) return s.id
        return -1
    }

    Row {
        width: parent.width
        spacing: 14

        DonutView {
            objectName: "donut"
            anchors.verticalCenter: parent.verticalCenter
            slices: chart.slices
            big: chart.big
            small: chart.small
            selectedID: chart.selectedID
            clickable: chart.clickable
            onTapped: slice => chart.selected(slice)
        }
        Column {
            objectName: "legend"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 96 - 14
            spacing: 4
            Repeater {
                model: chart.slices
                delegate: Item {
                    id: legendRow
                    required property var modelData
                    required property int index
                    readonly property bool chosen: chart.selectedID === modelData.id
                    readonly property bool takesClicks: chart.clickable && modelData.hasKey
                    objectName: "legendRow"
                    width: parent.width
                    height: Math.max(20, nameText.implicitHeight)
                    opacity: chart.selectedID < 0 || chosen ? 1 : 0.45
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: legendRow.modelData.color
                    }
                    Text {
                        id: nameText
                        objectName: "name"
                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 15 - valueText.width - 9
                        text: legendRow.modelData.name
                        textFormat: Text.PlainText
                        font: Typo.sized(13, legendRow.chosen ? Font.DemiBold : Font.Normal)
                        color: Theme.fg
                        elide: Text.ElideMiddle
                    }
                    Text {
                        textFormat: Text.PlainText
                        id: valueText
                        objectName: "value"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: chart.values[legendRow.index] ?? ""
                        font: Typo.sized(12, Font.Normal)
                        color: Theme.mute
                    }
                    PointerArea {
                        enabled: legendRow.takesClicks
                    }
                    TapHandler {
                        enabled: legendRow.takesClicks
                        onTapped: chart.selected(legendRow.modelData)
                    }
                }
            }
        }
    }
}
