import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The bar of the run-flow screens: an optional button at each end (named leftButton and
// rightButton, as Item keeps left and right for itself), 50 high; without buttons an
// empty row.
Item {
    id: bar

    property NavBtn leftButton: null
    property NavBtn rightButton: null

    implicitHeight: 50
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 12

        NavBarSlot {
            objectName: "left"
            active: bar.leftButton !== null
            navBtn: bar.leftButton
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 12
        }
        NavBarSlot {
            objectName: "right"
            active: bar.rightButton !== null
            navBtn: bar.rightButton
        }
    }
}
