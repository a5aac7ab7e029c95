import QtQuick
import Dovane.Ui

// A sideways-scrolling row of account tabs (no scroll bar), each with an optional count badge.
// Choosing a tab sets `active` to its account name; the caller shows the rest.
Flickable {
    id: tabs

    property var accounts: []
    property string active
    property var label: name => name
    property var badge: name => 0

    implicitHeight: row.implicitHeight
    contentWidth: row.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Repeater {
            model: tabs.accounts
            delegate: TabPill {
                id: tab
                required property string modelData
                readonly property int count: tabs.badge(modelData)

                objectName: "account-" + modelData
                selected: modelData === tabs.active
                onClicked: tabs.active = modelData
                contentItem: Row {
                    spacing: 6
                    PlainText {
                        objectName: "tabName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: tabs.label(tab.modelData)
                        font: tab.labelFont
                        color: tab.labelColor
                    }
                    Rectangle {
                        objectName: "badge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tab.count > 0
                        width: visible ? count.implicitWidth + 12 : 0
                        height: count.implicitHeight + 2
                        radius: height / 2
                        color: tab.selected ? Qt.rgba(1, 1, 1, 0.28) : Theme.alpha(Theme.accent, 0.18)
                        PlainText {
                            id: count
                            anchors.centerIn: parent
                            text: String(tab.count)
                            font: Typo.sized(11, Font.Bold)
                            color: tab.labelColor
                        }
                    }
                }
            }
        }
    }
}
