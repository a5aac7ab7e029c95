import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Dovane.Ui

// The second screen of the export flow: where the copy goes, an optional name for its folder,
// the acknowledgement of a place that syncs, the .zip packing, the space note, and the start.
// Like every run screen it spans the width the window gives its content, with no margins of
// its own.
T.Pane {
    id: screen

    objectName: "ExportWhereView"
    padding: 0
    topPadding: 12
    background: null

    ExportWhereState {
        id: where
        objectName: "where"
        model: Model
    }

    contentItem: ColumnLayout {
        spacing: 12

        PlainText {
            objectName: "title"
            Layout.fillWidth: true
            text: Model.t("exp.where")
            font.family: Typo.family
            font.pixelSize: 28
            font.weight: Font.DemiBold
            font.letterSpacing: -0.5
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        PlainText {
            Layout.fillWidth: true
            text: Model.t("exp.how")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        PlainText {
            Layout.fillWidth: true
            text: Model.t("dest.pickHint")
            font: Typo.sized(14, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        ErrorNotice {
            objectName: "error"
            visible: where.errorText !== ""
            Layout.fillWidth: true
            text: where.errorText
        }
        C.ScrollView {
            id: scroll
            objectName: "placeList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120
            C.ScrollBar.vertical.policy: C.ScrollBar.AlwaysOn
            rightPadding: C.ScrollBar.vertical.width + 4
            contentWidth: availableWidth

            Column {
                width: scroll.availableWidth
                spacing: 8
                Repeater {
                    model: where.rows
                    delegate: Loader {
                        id: entry
                        required property int index
                        required property string type
                        required property string destId
                        required property string title
                        required property string subtitle
                        required property bool subtitleWarns
                        required property string symbol
                        required property bool available
                        required property bool selected
                        width: scroll.availableWidth
                        sourceComponent: type === "header" ? headerText : placeRow
                        objectName: type === "header" ? "header" : type === "other" ? "otherRow" : "destRow"

                        Component {
                            id: headerText
                            PlainText {
                                topPadding: entry.index > 0 ? 8 : 0
                                text: entry.title
                                font: Typo.sized(13, Font.DemiBold)
                                color: Theme.mute
                            }
                        }
                        Component {
                            id: placeRow
                            DestRow {
                                symbol: entry.symbol
                                title: entry.title
                                subtitle: entry.subtitle
                                subtitleWarns: entry.subtitleWarns
                                available: entry.available
                                selected: entry.selected
                                markShown: entry.type === "dest"
                                onClicked: entry.type === "other" ? where.chooseOther()
                                                                  : where.choose(entry.destId)
                            }
                        }
                    }
                }
            }
        }
        PlainText {
            objectName: "pathPreview"
            visible: where.chosen
            Layout.fillWidth: true
            text: where.pathPreview
            font: Typo.caption
            color: Theme.mute
            elide: Text.ElideMiddle
        }
        RowLayout {
            visible: where.chosen
            spacing: 10
            PlainText {
                text: Model.t("exp.name")
                font: Typo.callout
                color: Theme.fg
            }
            NameField {
                id: nameField
                objectName: "name"
                Layout.preferredWidth: 260
                implicitHeight: 28
                leftPadding: 8
                rightPadding: 8
                text: where.label
                placeholderText: Model.t("exp.name.ph")
                font: Typo.body
                // The state keeps at most 40 characters; the binding shows what it kept.
                onTextEdited: where.label = text
                background: Rectangle {
                    radius: 6
                    color: Theme.bg
                    border.width: 1
                    border.color: nameField.activeFocus ? Theme.accent : Theme.dash
                }
            }
        }
        PlainText {
            objectName: "nameHint"
            visible: where.chosen && where.label !== ""
            Layout.fillWidth: true
            text: Model.t("exp.name.hint")
            font: Typo.caption
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            visible: where.warning !== ""
            Layout.fillWidth: true
            spacing: 8
            PlainText {
                objectName: "warning"
                Layout.fillWidth: true
                text: where.warning
                font: Typo.callout
                color: Theme.warnText
                wrapMode: Text.Wrap
            }
            ExportCheck {
                objectName: "ack"
                text: Model.t("dest.icloudAck")
                labelFont: Typo.sized(12, Font.DemiBold)
                checked: where.ack
                onToggledTo: on => where.ack = on
            }
        }
        ExportCheck {
            objectName: "zip"
            text: Model.t("exp.zip")
            checked: where.zip
            onToggledTo: on => where.zip = on
        }
        PlainText {
            objectName: "zipHint"
            visible: where.zip
            Layout.fillWidth: true
            text: Model.t("exp.zipHint")
            font: Typo.caption
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "zipWarn"
            visible: where.zip
            Layout.fillWidth: true
            text: Model.t("exp.zipWarn")
            font: Typo.sized(12, Font.DemiBold)
            color: Theme.warnText
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "spaceNote"
            visible: where.note !== ""
            Layout.fillWidth: true
            text: where.note
            font: where.noteLevel === ExportWhereState.Info ? Typo.caption : Typo.callout
            color: where.noteLevel === ExportWhereState.Block ? Theme.errText
                 : where.noteLevel === ExportWhereState.Warn ? Theme.warnText : Theme.mute
            wrapMode: Text.Wrap
        }
        PlainText {
            Layout.fillWidth: true
            text: Model.t("exp.newEach")
            font: Typo.caption
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        PlainText {
            Layout.fillWidth: true
            text: Model.t("exp.copyNotBackup")
            font: Typo.sized(10, Font.DemiBold)
            color: Theme.fg
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            TextLink {
                objectName: "cancel"
                text: Model.t("lbl.cancel")
                color: Theme.mute
                size: 17
                onClicked: where.cancel()
            }
            Item { Layout.fillWidth: true }
            PrimaryPill {
                objectName: "start"
                text: Model.t("exp.saveGo")
                enabled: where.canStart
                onClicked: where.start()
            }
        }
    }
}
