import QtQuick
import QtQuick.Layouts
import Dovane.Ui
import QtQuick.Controls.Basic as C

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

        C.BusyIndicator {
            objectName: "progressNote"
            visible: actions.progressNote
            running: visible
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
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
                required property var modelData
                required property int index
                objectName: "slot" + index
                text: modelData.title
                primary: modelData.primary
                enabled: modelData.enabled
                help: modelData.help
                onClicked: actions.run(modelData.action)
            }
        }
    }
}
