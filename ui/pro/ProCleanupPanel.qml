import QtQuick
import Dovane.Ui

// Beside the free-space tab: the plan of the last check, the space by folder and the messages
// by year; a click on a slice narrows the free-space choice to that folder or year.
Column {
    id: panel

    objectName: "ProCleanupPanel"
    spacing: 14

    ProCleanupPanelState {
        id: plan
        objectName: "planState"
        model: Model
    }

    ProSideCard {
        objectName: "planCard"
        visible: plan.shown
        title: Model.t("pro.f.plan")
        Text {
            textFormat: Text.PlainText
            objectName: "count"
            visible: plan.hasSummary
            width: parent.width
            text: plan.countText
            font.family: Typo.family
            font.pixelSize: 28
            font.weight: Font.DemiBold
            font.letterSpacing: -0.5
            color: Theme.fg
        }
        Text {
            textFormat: Text.PlainText
            objectName: "canFree"
            visible: plan.hasSummary
            width: parent.width
            text: plan.canFree
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "stays"
            visible: plan.hasSummary
            width: parent.width
            text: plan.stays
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            objectName: "waiting"
            visible: !plan.hasSummary
            width: parent.width
            text: Model.t("pro.f.waiting")
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
    }
    ProChartCard {
        objectName: "folderChart"
        visible: plan.shown && slices.length > 0
        title: Model.t("pro.c.byFolder")
        slices: plan.folderSlices
        values: plan.folderValues
        big: plan.sizeText
        small: Model.t("pro.c.toFree")
        selectedKey: plan.folderKey
        clickable: true
        onSelected: slice => plan.pickFolder(slice)
    }
    ProChartCard {
        objectName: "yearChart"
        visible: plan.shown && slices.length > 0
        title: Model.t("pro.c.byYear")
        slices: plan.yearSlices
        values: plan.yearValues
        big: plan.numberText
        small: Model.t("pro.c.messages")
        selectedKey: plan.yearKey
        clickable: true
        onSelected: slice => plan.pickYear(slice)
    }
    Text {
        textFormat: Text.PlainText
        objectName: "hint"
        visible: plan.shown
        width: 330
        text: Model.t("pro.f.hint")
        font: Typo.sized(12, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
