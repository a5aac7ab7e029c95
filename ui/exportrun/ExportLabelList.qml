import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The labels of the mail client with a check box each: this program's own labels first, then
// the others under their caption; the note on the slow search while a label is ticked.
ColumnLayout {
    id: list

    required property ExportChoiceState picks

    spacing: 8

    PlainText {
        objectName: "labelHelp"
        Layout.fillWidth: true
        text: list.picks.labelHelp
        font: Typo.callout
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    C.ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        C.ScrollBar.vertical.policy: C.ScrollBar.AlwaysOn
        rightPadding: C.ScrollBar.vertical.width + 4
        contentWidth: availableWidth

        Card {
            width: scroll.availableWidth
            contentItem: Column {
                spacing: 10
                PlainText {
                    objectName: "labelStatus"
                    visible: list.picks.labelStatus !== ""
                    text: list.picks.labelStatus
                    font: Typo.body
                    color: Theme.mute
                }
                Repeater {
                    model: list.picks.labels
                    delegate: Column {
                        id: entry
                        required property int position
                        required property string name
                        required property bool managed
                        required property bool selected
                        required property bool otherHead
                        objectName: "labelRow"
                        width: parent.width
                        spacing: 10

                        Hairline {
                            visible: entry.otherHead
                            width: parent.width
                        }
                        PlainText {
                            objectName: "otherCaption"
                            visible: entry.otherHead
                            text: Model.t("exp.catOther")
                            font: Typo.caption
                            color: Theme.mute
                        }
                        RowLayout {
                            width: parent.width
                            ExportCheck {
                                objectName: "check"
                                Layout.fillWidth: true
                                text: entry.name
                                checked: entry.selected
                                onToggledTo: on => list.picks.setLabel(entry.position, on)
                            }
                            PlainText {
                                objectName: "ownTag"
                                visible: entry.managed
                                text: "Dovane"
                                font: Typo.caption
                                color: Theme.systemAccent
                            }
                        }
                    }
                }
            }
        }
    }
    PlainText {
        objectName: "slowNote"
        visible: list.picks.labelsTicked
        Layout.fillWidth: true
        text: Model.t("exp.catSlow")
        font: Typo.caption
        color: Theme.mute
        wrapMode: Text.Wrap
    }
}
