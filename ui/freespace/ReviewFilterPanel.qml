import QtQuick
import Dovane.Ui

// The band between the review window's top bar and its list: the pill groups by account, by
// folder or label, and by period, the mode chooser, where the chosen messages are, and the keep
// rules. Every pill writes the choice once; the groups redraw from the new result.
Column {
    id: panel

    required property ReviewFilters filters

    spacing: 8
    topPadding: 10
    bottomPadding: 10
    leftPadding: 14
    rightPadding: 14
    readonly property real rowWidth: width - leftPadding - rightPadding

    FreePillGroup {
        objectName: "accountGroup"
        visible: panel.filters.accountsShown
        width: panel.rowWidth
        title: Model.t("fr.account")
        rows: panel.filters.accounts
        all: panel.filters.accountsAll
        allSelected: panel.filters.accountsAllSelected
        number: n => panel.filters.number(n)
        onAllClicked: panel.filters.clear("account")
        onPillClicked: key => panel.filters.toggle("account", key)
    }
    Item {
        objectName: "modeRow"
        visible: panel.filters.chooserShown
        width: panel.rowWidth
        height: 36
        Text {
            textFormat: Text.PlainText
            width: 104
            anchors.verticalCenter: parent.verticalCenter
            text: Model.t("fr.by")
            elide: Text.ElideRight
            font: Typo.sized(12, Font.DemiBold)
            color: Theme.mute
        }
        AccountPills {
            id: modes
            objectName: "modeChooser"
            x: 116
            anchors.verticalCenter: parent.verticalCenter
            accounts: panel.filters.modeTitles
            onActiveChanged: if (active !== panel.filters.activeModeTitle) panel.filters.chooseMode(active)
        }
        Binding {
            target: modes
            property: "active"
            value: panel.filters.activeModeTitle
        }
    }
    Item {
        objectName: "facetSlot"
        visible: panel.filters.chooserShown
        width: panel.rowWidth
        height: 34
        FreePillGroup {
            objectName: "folderGroup"
            anchors.fill: parent
            visible: opacity > 0
            opacity: panel.filters.labelMode ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: Motion.pageIn; easing.type: Easing.OutCubic } }
            title: Model.t("fr.folders")
            rows: panel.filters.folders
            all: panel.filters.foldersAll
            allSelected: panel.filters.foldersAllSelected
            number: n => panel.filters.number(n)
            onAllClicked: panel.filters.clear("folder")
            onPillClicked: key => panel.filters.toggle("folder", key)
        }
        FreePillGroup {
            objectName: "labelGroup"
            anchors.fill: parent
            visible: opacity > 0
            opacity: panel.filters.labelMode ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Motion.pageIn; easing.type: Easing.OutCubic } }
            title: Model.t("fr.labels")
            rows: panel.filters.labels
            all: panel.filters.labelsAll
            allSelected: panel.filters.labelsAllSelected
            hint: panel.filters.labelHint
            number: n => panel.filters.number(n)
            onAllClicked: panel.filters.clear("label")
            onPillClicked: key => panel.filters.toggle("label", key)
        }
    }
    FreePillGroup {
        objectName: "periodGroup"
        width: panel.rowWidth
        title: Model.t("fr.period")
        rows: panel.filters.years
        all: panel.filters.yearsAll
        allSelected: panel.filters.yearsAllSelected
        disabled: panel.filters.periodDisabled
        number: n => panel.filters.number(n)
        onAllClicked: panel.filters.clear("year")
        onPillClicked: key => panel.filters.toggle("year", key)
    }
    Item {
        objectName: "whereSlot"
        visible: panel.filters.chooserShown
        width: panel.rowWidth
        height: 34
        Row {
            objectName: "whereRow"
            visible: opacity > 0
            opacity: panel.filters.labelMode ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: Motion.pageIn; easing.type: Easing.OutCubic } }
            spacing: 12
            Text {
                textFormat: Text.PlainText
                width: 104
                text: Model.t("fr.where")
                elide: Text.ElideRight
                font: Typo.sized(12, Font.DemiBold)
                color: Theme.mute
            }
            Text {
                objectName: "whereText"
                width: panel.rowWidth - 116
                text: panel.filters.whereText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Typo.sized(13, Font.Normal)
                color: Theme.fg
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "folderHint"
            x: 116
            width: panel.rowWidth - 116
            visible: opacity > 0
            opacity: panel.filters.labelMode ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: Motion.pageIn; easing.type: Easing.OutCubic } }
            text: Model.t("fr.mode.folder.hint")
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
        }
    }
    KeepRulesBar {
        objectName: "keepBar"
    }
}
