import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The first screen of the export flow: what to export (folders of the scanned accounts, or
// labels), the range of years, how many messages that holds, and the start.
ContentColumn {
    id: screen

    objectName: "ExportView"
    topPadding: 12

    ExportChoiceState {
        id: choice
        objectName: "choice"
        model: Model
    }

    contentItem: ColumnLayout {
        spacing: 0

        PlainText {
            objectName: "title"
            Layout.fillWidth: true
            text: Model.t("exp.title2")
            font.family: Typo.family
            font.pixelSize: 40
            font.weight: Font.DemiBold
            font.letterSpacing: -1
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "help"
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: Model.t("exp.help")
            font: Typo.sized(17, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        ErrorNotice {
            objectName: "error"
            visible: choice.errorText !== ""
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: choice.errorText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 14
            spacing: 16

            ModeSwitch {
                objectName: "mode"
                segments: [{ text: Model.t("exp.byFolder"), value: 0 },
                           { text: Model.t("exp.byCategory"), value: 1 }]
                current: choice.mode === 1 ? 1 : 0
                onChosen: value => choice.mode = value
            }
            Item { Layout.fillWidth: true }
            PlainText {
                text: Model.t("exp.year")
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
            }
            YearPicker {
                objectName: "fromYear"
                Accessible.name: Model.t("exp.from")
                choices: choice.fromChoices
                value: choice.fromYear
                onPicked: year => choice.pickFrom(year)
            }
            PlainText {
                text: Model.t("exp.to")
                font: Typo.sized(14, Font.Normal)
                color: Theme.mute
            }
            YearPicker {
                objectName: "toYear"
                Accessible.name: Model.t("exp.to")
                choices: choice.toChoices
                value: choice.toYear
                onPicked: year => choice.pickTo(year)
            }
        }
        YearsStrip {
            id: yearsStrip
            objectName: "yearsStrip"
            visible: choice.mode !== 1 && yearsStrip.shown !== YearsStripState.Nothing
            Layout.fillWidth: true
            Layout.topMargin: 6
        }
        ExportLabelList {
            objectName: "labelList"
            visible: choice.mode === 1
            picks: choice
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
        }
        AccountTabs {
            objectName: "accountTabs"
            visible: choice.mode !== 1 && choice.accounts.length >= 2
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            Layout.topMargin: 8
            accounts: choice.accounts
            // a Binding, so the tab chosen later still follows the model
            Binding on active {
                value: choice.active
            }
            onActiveChanged: if (active !== choice.active) choice.active = active
            label: name => choice.tabLabels[name] ?? name
            badge: name => choice.badges[name] ?? 0
        }
        RowLayout {
            visible: choice.mode !== 1
            Layout.fillWidth: true
            Layout.topMargin: 6
            PlainText {
                objectName: "header"
                text: choice.header
                font: Typo.sized(13, Font.DemiBold)
                color: Theme.mute
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            TextLink {
                objectName: "all"
                text: Model.t("ch.all")
                size: 14
                onClicked: choice.selectAll()
            }
            TextLink {
                objectName: "none"
                text: Model.t("ch.none")
                color: Theme.mute
                size: 14
                onClicked: choice.selectNone()
            }
        }
        C.ScrollView {
            id: scroll
            objectName: "folderList"
            visible: choice.mode !== 1
            Layout.fillWidth: true
            Layout.fillHeight: true
            C.ScrollBar.vertical.policy: C.ScrollBar.AlwaysOn
            rightPadding: C.ScrollBar.vertical.width + 4
            contentWidth: availableWidth

            Column {
                width: scroll.availableWidth
                Hairline { width: parent.width }
                Repeater {
                    model: choice.folders
                    delegate: Column {
                        id: entry
                        required property int position
                        required property string title
                        required property string badge
                        required property string countText
                        required property bool dim
                        required property bool selected
                        objectName: "folderRow"
                        width: scroll.availableWidth

                        RowLayout {
                            width: parent.width
                            height: Math.max(52, implicitHeight)
                            spacing: 14
                            ExportCheck {
                                objectName: "check"
                                checked: entry.selected
                                grow: 1.1
                                onToggledTo: on => choice.setFolder(entry.position, on)
                            }
                            Column {
                                Layout.fillWidth: true
                                spacing: 2
                                PlainText {
                                    objectName: "folderTitle"
                                    width: parent.width
                                    text: entry.title
                                    font: Typo.sized(17, Font.Normal)
                                    color: Theme.fg
                                    elide: Text.ElideMiddle
                                    maximumLineCount: 1
                                }
                                PlainText {
                                    objectName: "exportedBadge"
                                    visible: entry.badge !== ""
                                    text: entry.badge
                                    font: Typo.sized(13, Font.Normal)
                                    color: Theme.okText
                                }
                            }
                            PlainText {
                                objectName: "count"
                                Layout.leftMargin: 8
                                text: entry.countText
                                font: Typo.sized(14, Font.Normal)
                                color: Theme.mute
                                opacity: entry.dim ? 0.6 : 1
                            }
                        }
                        Hairline { width: parent.width }
                    }
                }
            }
        }
        PlainText {
            objectName: "unknownNote"
            visible: choice.mode !== 1 && choice.rangeUnknown
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: Model.t("exp.rescanYears")
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 16
            TextLink {
                objectName: "back"
                text: Model.t("nav.back")
                color: Theme.mute
                onClicked: choice.back()
            }
            PlainText {
                text: Model.t("exp.footerDest")
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
            }
            Item { Layout.fillWidth: true }
            TextLink {
                objectName: "history"
                text: Model.t("exp.history")
                onClicked: choice.history()
            }
            PrimaryPill {
                objectName: "start"
                text: choice.goTitle
                enabled: choice.canGo
                onClicked: choice.start()
            }
        }
    }
}
