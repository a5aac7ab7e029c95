import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The pick stage: the keep note, the opt-ins (outside the standard mode), the older exports'
// warning, then the checks' progress, the wait for the mail client, the ready line and the
// summary per account and folder. Coming on screen it starts check 1.
ColumnLayout {
    id: pick

    objectName: "freePick"

    required property FreeTreeState tree

    spacing: 14

    FreePickState {
        id: state
        objectName: "pickState"
        model: Model
    }
    Component.onCompleted: state.appeared()

    Text {
        textFormat: Text.PlainText
        objectName: "keepNote"
        Layout.fillWidth: true
        text: state.keepNote
        font: Typo.sized(13, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    ExchangeOptIn {
        visible: state.optIns
        Layout.fillWidth: true
    }
    PurgeOtherOptIn {
        visible: state.optIns
        Layout.fillWidth: true
    }
    Text {
        textFormat: Text.PlainText
        objectName: "noMeta"
        visible: state.legacyLine !== ""
        Layout.fillWidth: true
        text: state.legacyLine
        font: Typo.sized(14, Font.Normal)
        color: Theme.warnText
        wrapMode: Text.Wrap
    }
    Text {
        textFormat: Text.PlainText
        objectName: "readOnly"
        visible: state.readOnlyLine !== ""
        Layout.fillWidth: true
        text: state.readOnlyLine
        font: Typo.sized(14, Font.Normal)
        color: Theme.warnText
        wrapMode: Text.Wrap
    }
    Text {
        textFormat: Text.PlainText
        objectName: "noExports"
        visible: state.noExports
        Layout.fillWidth: true
        text: Model.t("cl.pick.none")
        font: Typo.sized(15, Font.Normal)
        color: Theme.mute
        wrapMode: Text.Wrap
    }
    ColumnLayout {
        objectName: "candidates"
        visible: !state.noExports
        Layout.fillWidth: true
        spacing: 0

        ProFilterChips {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
        }
        FreeCheckBlock {
            objectName: "checkRow"
            visible: state.checking
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            label: state.checkLabel
            pct: state.checkPct
            note: state.checkNote
        }
        FreeCheckBlock {
            objectName: "presenceBlock"
            visible: state.presence
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            label: state.presenceLabel
            pct: state.presencePct
            note: Model.t("cl.busy.outlook.note")
        }
        FreeCheckBlock {
            objectName: "waitingBlock"
            visible: state.waiting
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            label: Model.t("cl.busy.wait")
            note: Model.t("cl.busy.wait.note")
        }
        RowLayout {
            objectName: "readyLine"
            visible: state.ready
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 8
            Symbol {
                symbol: "checkmark.circle.fill"
                size: 15
                color: Theme.accent
            }
            Text {
                textFormat: Text.PlainText
                text: Model.t("cl.ready")
                font: Typo.sized(13, Font.Normal)
                color: Theme.mute
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "planNone"
            visible: pick.tree.planNone
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            text: Model.t("cl.plan.none")
            font: Typo.sized(15, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
        }
        FreeGroups {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            tree: pick.tree
        }
        // A positioner: accounts come and go with each scan, and a layout would keep one that is
        // gone in its arrangement until its next frame.
        Column {
            id: loneAccounts
            Layout.fillWidth: true
            Repeater {
                model: pick.tree.lone
                delegate: ColumnLayout {
                    id: lone
                    required property string name
                    required property string note
                    objectName: "loneAccount"
                    width: loneAccounts.width
                    spacing: 0
                    Hairline {
                        Layout.fillWidth: true
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.minimumHeight: 44
                        Text {
                            Layout.fillWidth: true
                            text: lone.name
                            textFormat: Text.PlainText
                            font: Typo.sized(17, Font.DemiBold)
                            color: Theme.mute
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "loneNote"
                            text: lone.note
                            font: Typo.sized(14, Font.Normal)
                            color: Theme.mute
                        }
                    }
                }
            }
        }
        Hairline {
            visible: pick.tree.anyAccount
            Layout.fillWidth: true
        }
    }
}
