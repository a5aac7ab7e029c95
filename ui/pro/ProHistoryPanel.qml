import QtQuick
import Dovane.Ui

// Beside the history tab: the line picked on the history tab or the overview, else the newest.
Column {
    id: panel

    objectName: "ProHistoryPanel"
    spacing: 14

    ProHistoryPanelState {
        id: line
        objectName: "lineState"
        model: Model
    }
    ProToneColor {
        id: statusColor
        tone: line.statusTone
    }

    ProSideCard {
        objectName: "lineCard"
        visible: line.shown
        title: Model.t("pro.h.details")
        Text {
            textFormat: Text.PlainText
            objectName: "kind"
            width: parent.width
            text: line.title
            font: Typo.sized(20, Font.DemiBold)
            color: Theme.fg
        }
        ProKV { objectName: "when"; k: Model.t("pro.h.when"); v: line.when }
        ProKV { objectName: "account"; k: Model.t("hist.account"); v: line.account }
        ProKV {
            objectName: "status"
            k: Model.t("pro.h.status")
            v: line.status
            color: statusColor.color
        }
        ProKV { objectName: "what"; k: Model.t("pro.h.what"); v: line.what }
        ProKV {
            objectName: "location"
            visible: line.location !== ""
            k: Model.t("pro.e.location")
            v: line.location
        }
        Row {
            objectName: "links"
            visible: line.links
            spacing: 8
            ChipButton {
                objectName: "openLocation"
                text: Model.t("hist.openLoc")
                onClicked: line.openLocation()
            }
            ChipButton {
                objectName: "viewManifest"
                text: Model.t("hist.manifest")
                tint: Theme.mute
                onClicked: line.openManifest()
            }
        }
    }
}
