import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// One selectable capsule of a filter group: its title and, when given, a count. The whole
// capsule takes the click; the pointing hand shows only while it is enabled.
T.AbstractButton {
    id: pill

    property string title
    property string countText // "" shows no count
    property bool selected: false
    property bool dimmed: false

    readonly property bool lit: pointer.hovered && enabled
    readonly property color ink: selected ? "white"
                                          : dimmed ? Theme.alpha(Theme.mute, 0.6) : Theme.fg

    implicitWidth: content.implicitWidth + 24
    implicitHeight: 30
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected

    background: Rectangle {
        radius: height / 2
        color: pill.selected ? Theme.accent : Theme.alpha(Theme.soft, hover.t)
        border.width: 1
        border.color: pill.selected ? Theme.accent : Theme.mix(Theme.dash, Theme.mute, hover.t)
        Behavior on color {
            ColorAnimation { duration: Motion.text; easing.type: Easing.OutCubic }
        }
    }
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: 30
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            Text {
                objectName: "pillTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 260)
                text: pill.title
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: Typo.sized(13, pill.selected ? Font.DemiBold : Font.Normal)
                color: pill.ink
            }
            EvenDigits {
                objectName: "pillCount"
                anchors.verticalCenter: parent.verticalCenter
                visible: pill.countText !== ""
                text: pill.countText
                font: Typo.sized(12, Font.Normal)
                color: pill.ink
                opacity: 0.75
            }
        }
    }

    HoverEase {
        id: hover
        key: pill.lit && !pill.selected
    }
    PointerArea {
        id: pointer
        pointing: pill.enabled
    }
}
