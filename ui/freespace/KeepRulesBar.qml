import QtQuick
import Dovane.Ui

// "Keep in Outlook": the three keep rules with what each keeps, the recent rule's days (with a
// stepper in the larger working modes) and the messages the user keeps by hand.
Row {
    id: keepBar

    spacing: 18
    height: 28

    KeepRulesState {
        id: keep
        objectName: "keepRules"
        model: Model
    }

    Text {
        textFormat: Text.PlainText
        width: 104
        anchors.verticalCenter: parent.verticalCenter
        text: Model.t("fr.keep")
        elide: Text.ElideRight
        font: Typo.sized(12, Font.DemiBold)
        color: Theme.mute
    }
    KeepToggle {
        objectName: "keepUnread"
        anchors.verticalCenter: parent.verticalCenter
        on: keep.unreadOn
        label: keep.unreadLabel
        onClicked: keep.toggleUnread()
    }
    KeepToggle {
        objectName: "keepFlagged"
        anchors.verticalCenter: parent.verticalCenter
        on: keep.flaggedOn
        label: keep.flaggedLabel
        onClicked: keep.toggleFlagged()
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        KeepToggle {
            objectName: "keepRecent"
            anchors.verticalCenter: parent.verticalCenter
            on: keep.recentOn
            label: keep.recentLabel
            onClicked: keep.toggleRecent()
        }
        Row {
            objectName: "daysStepper"
            anchors.verticalCenter: parent.verticalCenter
            visible: keep.stepperShown
            spacing: 2
            Repeater {
                model: [{
                        name: "fewerDays",
                        steps: -1,
                        symbol: "minus"
                    }, {
                        name: "moreDays",
                        steps: 1,
                        symbol: "plus"
                    }]
                delegate: ChipButton {
                    required property var modelData
                    objectName: modelData.name
                    topPadding: 3
                    bottomPadding: 3
                    leftPadding: 6
                    rightPadding: 6
                    focusPolicy: Qt.NoFocus
                    tint: Theme.mute
                    onClicked: keep.stepDays(modelData.steps)
                    contentItem: Symbol {
                        symbol: modelData.symbol
                        size: 14
                        color: Theme.fg
                    }
                }
            }
        }
    }
    Row {
        objectName: "keptByYou"
        anchors.verticalCenter: parent.verticalCenter
        visible: keep.keptByYouShown
        spacing: 6
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: keep.keptByYouText
            font: Typo.sized(13, Font.Normal)
            color: Theme.fg
        }
        TextLink {
            objectName: "resetKept"
            anchors.verticalCenter: parent.verticalCenter
            text: Model.t("fr.keptbyyou.reset")
            size: 12
            onClicked: keep.resetKept()
        }
    }
}
