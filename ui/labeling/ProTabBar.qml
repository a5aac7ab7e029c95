import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The tabs of the pro folder panel over a rule; the current one is bold and underlined.
Item {
    id: bar

    property ProPanelState reader

    implicitHeight: 44

    Row {
        spacing: 22
        Repeater {
            model: bar.reader.tabs
            StyledButton {
                id: tab
                required property var modelData
                readonly property bool current: bar.reader.tab === modelData.name
                objectName: "tab-" + modelData.name
                implicitWidth: label.implicitWidth
                implicitHeight: 44
                onClicked: bar.reader.chooseTab(modelData.name)
                contentItem: PlainText {
                    id: label
                    text: tab.modelData.title
                    font: Typo.sized(14, tab.current ? Font.DemiBold : Font.Normal)
                    color: tab.current ? Theme.fg : Theme.mute
                    verticalAlignment: Text.AlignVCenter
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 2
                    color: tab.current ? Theme.fg : "transparent"
                }
                ClickFeel {
                    grow: 1
                    dim: true
                }
            }
        }
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.line
        z: -1
    }
}
