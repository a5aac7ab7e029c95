import QtQuick
import Dovane.Ui

// The label applied to a folder, as a small capsule in the label's colours.
Rectangle {
    id: pill

    property string text

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 20
    radius: height / 2
    color: colors.bg
    border.width: 1
    border.color: colors.bd

    PillColors {
        id: colors
        name: pill.text
    }
    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        text: pill.text
        textFormat: Text.PlainText
        font: Typo.sized(11, Font.Medium)
        color: colors.fg
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
