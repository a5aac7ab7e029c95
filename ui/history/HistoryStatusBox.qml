import QtQuick
import Dovane.Ui

// How a history line ended, in a box of 130 by 24 at its trailing end: a coloured dot and its
// word ("word"), the warning dot alone ("dot"), or nothing ("").
Item {
    id: status

    property string box
    property string word
    // "error", "warn" or "ok"
    property string tone

    readonly property color textColor: tone === "error" ? Theme.errText
        : tone === "warn" ? Theme.warnText : Theme.okText
    readonly property color dotColor: tone === "error" ? Theme.errText
        : tone === "warn" ? Theme.warnDot : Theme.okDot

    implicitWidth: 130
    implicitHeight: 24

    Row {
        objectName: "statusWord"
        visible: status.box === "word"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Rectangle {
            objectName: "dot"
            anchors.verticalCenter: parent.verticalCenter
            width: 9
            height: 9
            radius: 4.5
            color: status.dotColor
        }
        Text {
            textFormat: Text.PlainText
            objectName: "word"
            text: status.word
            font: Typo.sized(15, Font.Normal)
            color: status.textColor
        }
    }
    Rectangle {
        objectName: "warningDot"
        visible: status.box === "dot"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 9
        height: 9
        radius: 4.5
        color: Theme.warnDot
    }
}
