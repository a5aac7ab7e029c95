import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The bar of the home screen: the selected tab's main actions at its trailing end, and on the
// free-space tab a progress note while the controller is busy without a percentage.
Item {
    id: bar

    implicitHeight: 48 // the slots' height
    implicitWidth: row.implicitWidth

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
        // A positioner: slots come and go with the tab, and a layout would keep one that is gone
        // in its arrangement until its next frame.
        Row {
            Layout.minimumWidth: implicitWidth
            spacing: 12
            Repeater {
                model: actions.actionSlots
                delegate: SlotButton {
                    id: slot
                    required property int index
                    required property string title
                    required property int slotAction
                    required primary
                    required enabled
                    required help
                    objectName: "slot" + index
                    text: title
                    onClicked: actions.run(slot.slotAction)
                    // Return acts on the tab's main action, the first filled one, while it is shown.
                    Shortcut {
                        sequences: ["Return", "Enter"]
                        enabled: slot.primary && slot.enabled && slot.visible
                                 && slot.index === actions.mainSlot
                        onActivated: actions.run(slot.slotAction)
                    }
                }
            }
        }
    }
}
