import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Templates as T
import Dovane.Ui

// The compact account selector: pills in a track with the sliding pill for fewer than five
// accounts, a drop-down menu from five on. Choosing sets `active` to the account's name; nothing
// else. `label` gives the name shown for an account.
Item {
    id: selector

    property var accounts: []
    property string active
    property var label: name => name
    readonly property bool asMenu: accounts.length >= 5

    implicitWidth: asMenu ? face.implicitWidth : strip.implicitWidth
    implicitHeight: 36

    Rectangle {
        id: strip
        objectName: "strip"
        visible: !selector.asMenu
        implicitWidth: pills.implicitWidth + 6
        width: implicitWidth
        height: 36
        radius: height / 2
        color: Theme.soft
        border.width: 1
        border.color: Theme.line

        PillTrack {
            anchors.fill: parent
            active: selector.active
            slots: pills
        }
        Row {
            id: pills
            x: 3
            y: 3
            spacing: 2
            Repeater {
                model: selector.asMenu ? [] : selector.accounts
                delegate: T.AbstractButton {
                    id: pill
                    required property string modelData
                    readonly property bool current: modelData === selector.active
                    property string pillKey: modelData

                    objectName: "pill-" + modelData
                    implicitWidth: name.implicitWidth + 32
                    implicitHeight: 30
                    Accessible.selected: current
                    onClicked: selector.active = modelData
                    contentItem: PlainText {
                        id: name
                        objectName: "pillName"
                        text: selector.label(pill.modelData)
                        font.family: Typo.family
                        // 13.5 rounded up: Qt pixel sizes are whole numbers
                        font.pixelSize: 14
                        font.weight: pill.current ? Font.DemiBold : Font.Normal
                        color: pill.current ? Theme.fg : Theme.mute
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    FocusRing {
                        around: pill
                    }
                }
            }
        }
    }

    T.AbstractButton {
        id: face
        objectName: "menuFace"
        visible: selector.asMenu
        implicitWidth: faceRow.implicitWidth + 32
        implicitHeight: 36
        width: implicitWidth
        height: 36
        onClicked: menu.open()

        background: Rectangle {
            radius: height / 2
            color: Theme.soft
            border.width: 1
            border.color: Theme.line
        }
        contentItem: Item {
            Row {
                id: faceRow
                anchors.centerIn: parent
                spacing: 8
                PlainText {
                    objectName: "faceText"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: text !== ""
                    text: selector.active === "" ? "" : selector.label(selector.active)
                    font: Typo.sized(14, Font.DemiBold)
                    color: Theme.fg
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "chevron.down"
                    size: 10
                    color: Theme.fg
                }
            }
        }
        C.Menu {
            id: menu
            objectName: "menu"
            y: face.height
            Repeater {
                model: selector.asMenu ? selector.accounts : []
                delegate: MenuLine {
                    required property string modelData
                    text: selector.label(modelData)
                    onTriggered: selector.active = modelData
                }
            }
        }
        FocusRing {
            around: face
        }
    }
}
