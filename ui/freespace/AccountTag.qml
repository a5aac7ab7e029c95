import QtQuick
import Dovane.Ui

// A read-only capsule naming the accounts concerned: as wide as its text, at most 220.
Rectangle {
    id: tag

    property string text

    implicitWidth: Math.min(220, label.implicitWidth + 32)
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Theme.soft
    border.width: 1
    border.color: Theme.dash
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        objectName: "accountTagText"
        x: 16
        width: tag.width - 32
        anchors.verticalCenter: parent.verticalCenter
        text: tag.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Typo.sized(15, Font.DemiBold)
        color: Theme.fg
    }
}
