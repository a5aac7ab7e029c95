import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Dovane.Ui

// What the label management sheet holds; made anew with each showing, so a showing starts with
// no edit, no error and no question.
ColumnLayout {
    id: content

    readonly property bool live: labelSheet.busy === ""

    spacing: 14

    LabelSheetState {
        id: labelSheet
        objectName: "sheetState"
        model: Model
    }

    RowLayout {
        Layout.fillWidth: true
        PlainText {
            text: Model.t("lbl.manage.title")
            font: Typo.sized(22, Font.DemiBold)
            color: Theme.fg
        }
        Item {
            Layout.fillWidth: true
        }
        IconAction {
            objectName: "close"
            enabled: content.live
            system: "xmark"
            help: Model.t("ready.close")
            onClicked: labelSheet.close()
        }
    }
    PlainText {
        text: Model.t("lbl.manage.sub")
        font: Typo.sized(14, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    ListView {
        id: list
        objectName: "labels"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        C.ScrollBar.vertical: C.ScrollBar {
            policy: C.ScrollBar.AlwaysOn
        }
        model: labelSheet
        header: PlainText {
            objectName: "none"
            visible: labelSheet.empty
            height: visible ? implicitHeight : 0
            width: list.width
            topPadding: 18
            bottomPadding: 18
            text: Model.t("lbl.manage.none")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
        }
        delegate: Item {
            id: entry

            required property string kind
            required property var line

            objectName: "line-" + kind
            width: list.width - 12
            height: loader.height

            Loader {
                id: loader
                width: entry.width
                sourceComponent: entry.kind === "account" ? header : label
            }
            Component {
                id: header
                Column {
                    AccountHeader {
                        width: entry.width
                        enabled: content.live
                        name: entry.line.accName
                        count: entry.line.count
                        collapsible: entry.line.collapsible
                        open: entry.line.open
                        access: entry.line.access
                        onToggled: labelSheet.toggleOpen(entry.line.openKey)
                    }
                    Rectangle {
                        width: entry.width
                        height: 1
                        color: Theme.line
                    }
                }
            }
            Component {
                id: label
                LabelSheetRow {
                    width: entry.width
                    sheet: labelSheet
                    line: entry.line
                }
            }
        }
    }
    RowLayout {
        objectName: "busyLine"
        visible: !content.live
        spacing: 8
        C.BusyIndicator {
            running: !content.live
            implicitWidth: 16
            implicitHeight: 16
        }
        PlainText {
            objectName: "busyText"
            text: labelSheet.busy
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }
    PlainText {
        objectName: "fieldError"
        visible: labelSheet.fieldError !== ""
        text: labelSheet.fieldError
        font: Typo.sized(13, Font.Normal)
        color: Theme.errText
    }
    RowLayout {
        Item {
            Layout.fillWidth: true
        }
        PrimaryPill {
            objectName: "done"
            enabled: content.live
            text: Model.t("lbl.manage.done")
            onClicked: labelSheet.done()
        }
    }
}
