import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// The working-mode chooser: its label, then one capsule option per mode, the current one filled
// with the accent. Choosing sets and stores the mode at once.
RowLayout {
    id: modeRow

    spacing: 14

    WorkingMode {
        id: working
        model: Model
    }
    PlainText {
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        text: Model.t("mode.row")
        font: Typo.sized(17, Font.Normal)
        color: Theme.fg
    }
    Item {
        Layout.fillWidth: true
    }
    Rectangle {
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        implicitWidth: options.implicitWidth + 6
        implicitHeight: options.implicitHeight + 6
        radius: height / 2
        color: Theme.soft
        Accessible.role: Accessible.Grouping
        Accessible.name: Model.t("mode.row")

        Row {
            id: options
            anchors.centerIn: parent
            spacing: 4
            Repeater {
                model: working.modes
                delegate: T.AbstractButton {
                    id: option
                    required property string modelData
                    readonly property bool current: modelData === working.mode

                    objectName: "option-" + modelData
                    implicitWidth: label.implicitWidth + 32
                    implicitHeight: 36
                    Accessible.name: working.withName(current ? "mode.a11y.selected" : "mode.a11y.option", modelData)
                    onClicked: working.choose(modelData)

                    background: Rectangle {
                        radius: height / 2
                        color: option.current ? Theme.accent : "transparent"
                    }
                    contentItem: PlainText {
                        id: label
                        text: working.name(option.modelData)
                        font: Typo.sized(14, Font.Medium)
                        color: option.current ? Theme.onacc : Theme.fg
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    ClickFeel {
                        grow: 1.03
                        dim: true
                    }
                    FocusRing {
                        around: option
                    }
                }
            }
        }
    }
}
