import QtQuick
import QtQuick.Templates as T
import Dovane.Ui

// A checkbox of the keep rules bar. It only shows `on`: a click asks its owner, who may ask the
// user first, so a refused change leaves the box as it was.
T.AbstractButton {
    id: toggle

    property bool on: false
    property string label

    implicitWidth: content.implicitWidth
    implicitHeight: 28
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checked: on
    Accessible.name: label

    contentItem: Row {
        id: content
        spacing: 6
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: toggle.on ? "checkmark.square.fill" : "square"
            size: 16
            color: toggle.on ? Theme.accent : Theme.mute
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: toggle.label
            font: Typo.sized(13, Font.Normal)
            color: Theme.fg
        }
    }
    PointerArea {}
}
