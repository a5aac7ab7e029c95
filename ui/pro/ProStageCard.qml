import QtQuick
import Dovane.Ui

// Where one stage of the work stands, as a clickable card 150 high: the stage's name with its
// dot (green in order, amber needing attention, grey with nothing to tell), the headline value
// with what it counts, and the status line at the bottom.
Item {
    id: card

    property string title
    property string big
    property string caption
    property string foot
    property string footTone: "mute"
    // "ok", "warn" or "neutral"
    property string dot: "ok"
    readonly property bool hovered: pointer.hovered

    signal clicked

    implicitHeight: 150
    height: 150

    ProToneColor {
        id: footColor
        tone: card.footTone
    }

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: 16
        color: card.hovered ? Theme.alpha(Theme.soft, 0.7) : Theme.soft
    }
    Column {
        x: 16
        y: 16
        width: card.width - 32
        height: card.height - 32
        spacing: 4

        Row {
            width: parent.width
            height: 18
            spacing: 8
            Text {
                textFormat: Text.PlainText
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 17
                text: card.title
                font: Typo.sized(13, Font.DemiBold)
                color: Theme.mute
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "dot"
                anchors.verticalCenter: parent.verticalCenter
                width: 9
                height: 9
                radius: 4.5
                color: card.dot === "neutral" ? Theme.dash : card.dot === "ok" ? Theme.okDot : Theme.warnDot
            }
        }
        Item { width: 1; height: 6 }
        Text {
            textFormat: Text.PlainText
            objectName: "big"
            width: parent.width
            height: 36
            text: card.big
            font.family: Typo.family
            font.pixelSize: 30
            font.weight: Font.DemiBold
            font.letterSpacing: -0.6
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
            color: Theme.fg
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            textFormat: Text.PlainText
            objectName: "caption"
            width: parent.width
            text: card.caption
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Text {
        objectName: "foot"
        x: 16
        width: card.width - 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        text: card.foot
        textFormat: Text.PlainText
        font: Typo.sized(12, Font.Normal)
        color: footColor.color
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: card.hovered ? Theme.dash : "transparent"
    }
    PointerArea {
        id: pointer
    }
    TapHandler {
        onTapped: card.clicked()
    }
}
