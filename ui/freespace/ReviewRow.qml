import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// One row of the review list: the tick, then the subject and the detail line, dimmed while the
// user keeps the message. A click on the text selects and marks; a right click opens the menu.
Item {
    id: row

    required property int index
    required property string subject
    required property string detail
    required property bool kept
    required property bool highlighted
    required property ReviewSession session

    signal menuAsked(int row, point at)

    implicitHeight: content.implicitHeight + 17
    objectName: "reviewRow"

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 1
        color: row.highlighted ? Theme.alpha(Theme.accent, 0.12) : "transparent"
    }
    C.AbstractButton {
        id: tick
        objectName: "rowTick"
        x: 14
        anchors.verticalCenter: content.verticalCenter
        implicitWidth: 18
        implicitHeight: 18
        focusPolicy: Qt.NoFocus
        readonly property string help: Model.t(row.kept ? "fr.row.kept.help" : "fr.row.del.help")
        Accessible.name: help
        C.ToolTip.visible: tickPointer.hovered
        C.ToolTip.text: help
        C.ToolTip.delay: 600
        onClicked: row.session.tick(row.index)
        contentItem: Symbol {
            symbol: row.kept ? "square" : "checkmark.square.fill"
            size: 16
            color: row.kept ? Theme.mute : Theme.accent
        }
        PointerArea { id: tickPointer }
    }
    Column {
        id: content
        objectName: "rowText"
        x: tick.x + tick.width + 10
        y: 8
        width: row.width - x - 14
        spacing: 2
        opacity: row.kept ? 0.5 : 1
        Text {
            objectName: "rowSubject"
            width: parent.width
            text: row.subject
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Typo.sized(14, Font.DemiBold)
            color: Theme.fg
        }
        Text {
            objectName: "rowDetail"
            width: parent.width
            text: row.detail
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Typo.sized(12, Font.Normal)
            color: Theme.mute
        }
    }
    MouseArea {
        x: content.x
        width: row.width - x
        height: row.height
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                row.menuAsked(row.index, mapToItem(null, mouse.x, mouse.y))
                return
            }
            row.session.tap(row.index, (mouse.modifiers & Qt.ShiftModifier) !== 0,
                            (mouse.modifiers & Qt.ControlModifier) !== 0)
        }
    }
    Hairline {
        anchors.bottom: parent.bottom
        width: row.width
    }
}
