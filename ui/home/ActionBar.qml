import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The bar of the home screen: the selected tab's main actions at its trailing end, and on the
// free-space tab a progress note while the controller is busy without a percentage.
Item {
    id: bar

    implicitHeight: 48 // the slots' height
    implicitWidth: row.implicitWidth
    // The index of the main action's slot; -1 when none.
    readonly property int mainSlot: actions.actionSlots.findIndex(s => s.primary)

    ActionBarState {
        id: actions
        model: Model
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 12

        Spinner {
            objectName: "progressNote"
            visible: actions.progressNote
        }
        PlainText {
            visible: actions.progressNote
            text: actions.busyText
            font: Typo.body
            color: Theme.mute
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        Repeater {
            model: actions.actionSlots
            delegate: SlotButton {
                id: slot
                required property var modelData
                required property int index
                objectName: "slot" + index
                text: modelData.title
                primary: modelData.primary
                enabled: modelData.enabled
                help: modelData.help
                onClicked: actions.run(modelData.action)
                // Return acts on the tab's main action, the first filled one, while it is shown.
                Shortcut {
                    sequences: ["Return", "Enter"]
                    enabled: slot.primary && slot.enabled && slot.visible
                             && slot.index === bar.mainSlot
                    onActivated: actions.run(slot.modelData.action)
                }
            }
        }
    }
}
