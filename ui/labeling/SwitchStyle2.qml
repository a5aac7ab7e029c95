import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// The on/off switch of the labeling screens: a 38 × 22 track with a white knob in a 44 × 44
// square that takes clicks anywhere; it grows a little under the pointer. `toggledTo(on)`
// reports the user's choice; the owner decides what `checked` shows.
T.AbstractButton {
    id: control

    signal toggledTo(bool on)

    implicitWidth: 44
    implicitHeight: 44
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.description: checked ? "on" : "off"
    onClicked: toggledTo(!checked)

    contentItem: Item {
        Rectangle {
            id: track
            objectName: "track"
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 22
            radius: 11
            color: control.checked ? Theme.swon : Theme.dash
            Behavior on color {
                ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
            }
            Rectangle {
                objectName: "knob"
                x: control.checked ? track.width - width - 2 : 2
                y: 2
                width: 18
                height: 18
                radius: 9
                color: "white"
                border.width: 0
                Behavior on x {
                    NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
                }
                Rectangle {
                    z: -1
                    x: 0
                    y: 1
                    width: parent.width
                    height: parent.height
                    radius: parent.radius
                    color: Qt.rgba(0, 0, 0, 0.15)
                }
            }
        }
    }
    ClickFeel {
        grow: 1.06
    }
    FocusRing {
        around: control
    }
}
