import QtQuick
import Dovane.Ui

// The band across the top of the main window: the tab capsule centred, the mode chip 20 from the
// trailing edge outside the standard mode. The two layers lie over each other, so the chip never
// moves the capsule.
Item {
    id: bar

    implicitHeight: 56
    implicitWidth: capsule.width + 40

    TabStrip {
        id: strip
        model: Model
    }
    WorkingMode {
        id: working
        model: Model
    }

    Rectangle {
        id: capsule
        objectName: "capsule"
        anchors.centerIn: parent
        width: buttons.implicitWidth + 8
        height: buttons.implicitHeight + 8
        radius: height / 2
        color: Theme.soft
        border.width: 1
        border.color: Theme.line

        PillTrack {
            objectName: "track"
            anchors.fill: parent
            active: strip.active
            slots: buttons
        }
        Row {
            id: buttons
            objectName: "buttons"
            x: 4
            y: 4
            spacing: 2
            Repeater {
                model: strip.tabs
                delegate: NavTabButton {
                    required property string modelData
                    objectName: "tab-" + modelData
                    pillKey: modelData
                    text: strip.title(modelData)
                    active: modelData === strip.active
                    enabled: strip.usable
                    onClicked: strip.go(modelData)
                }
            }
        }
    }
    ModeChip {
        objectName: "modeChip"
        visible: working.mode !== "standard"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
    }
}
