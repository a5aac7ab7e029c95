import QtQuick
import Dovane.Ui

// A titled row of pills over the rows of one facet, led by "All", scrolling sideways when they
// do not fit; pills are made only as they come into view. It reports clicks: `allClicked` for
// "All", `pillClicked(key)` for a row's pill. Disabled, it takes no clicks and shows no counts.
Item {
    id: group

    property string title
    property var rows // a list model: key, title, count (-1: none), selected, dimmed
    property int all: 0
    property bool allSelected: true
    property bool disabled: false
    property string hint
    // Formats a count for its pill.
    property var number: n => String(n)

    signal allClicked()
    signal pillClicked(string key)

    implicitHeight: 34
    opacity: disabled ? 0.4 : 1
    Behavior on opacity {
        NumberAnimation { duration: Motion.reduce ? 0 : 200; easing.type: Easing.OutCubic }
    }

    Text {
        x: 0
        width: 104
        anchors.verticalCenter: parent.verticalCenter
        text: group.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Typo.sized(12, Font.DemiBold)
        color: Theme.mute
    }
    ListView {
        id: strip
        objectName: "pillStrip"
        x: 116
        width: group.width - x
        height: group.height
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 2
        rightMargin: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: !group.disabled
        model: group.rows
        header: Item {
            implicitWidth: allPill.implicitWidth + 8
            height: strip.height
            FreePill {
                id: allPill
                objectName: "allPill"
                anchors.verticalCenter: parent.verticalCenter
                enabled: !group.disabled
                title: Model.t("fr.all")
                countText: group.disabled ? "" : group.number(group.all)
                selected: group.allSelected
                onClicked: group.allClicked()
            }
        }
        delegate: Item {
            id: slot
            required property string key
            required property string title
            required property int count
            required property bool selected
            required property bool dimmed
            implicitWidth: rowPill.implicitWidth
            height: strip.height
            FreePill {
                id: rowPill
                objectName: "pill-" + slot.key
                anchors.verticalCenter: parent.verticalCenter
                enabled: !group.disabled
                title: slot.title
                countText: slot.count < 0 ? "" : group.number(slot.count)
                selected: slot.selected
                // The whole row is faded when disabled; a pill dimmed within it would look live.
                dimmed: slot.dimmed && !group.disabled
                onClicked: group.pillClicked(slot.key)
            }
        }
        footer: Item {
            implicitWidth: hintText.visible ? hintText.implicitWidth + 14 : 0
            height: strip.height
            Text {
                textFormat: Text.PlainText
                id: hintText
                objectName: "groupHint"
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                visible: group.hint !== ""
                text: group.hint
                font: Typo.sized(12, Font.Normal)
                color: Theme.mute
            }
        }
    }
}
