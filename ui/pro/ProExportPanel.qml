import QtQuick
import Dovane.Ui

// Beside the export tab: the selected export (picked on the export page, else the first of the
// shown account) with its state, facts and the actions that fit it.
Column {
    id: panel

    objectName: "ProExportPanel"
    spacing: 14

    ExportList {
        id: entries
        model: Model
    }
    ProExportPanelState {
        id: chosen
        objectName: "exportState"
        list: entries
    }
    ProToneColor {
        id: lineColor
        tone: chosen.tone
    }

    ProSideCard {
        objectName: "exportCard"
        visible: chosen.row >= 0
        title: Model.t("pro.e.details")
        Text {
            textFormat: Text.PlainText
            objectName: "at"
            width: parent.width
            text: chosen.at
            font: Typo.sized(20, Font.DemiBold)
            color: Theme.fg
        }
        Text {
            objectName: "mainLine"
            width: parent.width
            text: chosen.mainLine
            textFormat: Text.PlainText
            font: Typo.sized(14, Font.Normal)
            color: lineColor.color
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "hint"
            visible: chosen.hint !== ""
            width: parent.width
            text: chosen.hint
            textFormat: Text.PlainText
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        ProKV { objectName: "messages"; k: Model.t("pro.e.messages"); v: chosen.messages }
        ProKV {
            objectName: "accounts"
            visible: chosen.accounts !== ""
            k: Model.t("pro.g.accounts")
            v: chosen.accounts
        }
        ProKV { objectName: "location"; k: Model.t("pro.e.location"); v: chosen.location }
        Hairline { width: parent.width }
        Column {
            objectName: "actions"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: chosen.actions
                delegate: ChipButton {
                    required property string modelData
                    objectName: "action_" + modelData
                    fixedWidth: 266 - leftPadding - rightPadding
                    text: Model.t(modelData)
                    onClicked: chosen.run(modelData)
                }
            }
            // Made once the list holds its rows, so the menu's texts read the model.
            Loader {
                active: chosen.more
                sourceComponent: ExportMenu {
                    objectName: "more"
                    list: entries
                    row: chosen.row
                    boxWidth: 266 - leftPadding - rightPadding
                }
            }
        }
    }
}
