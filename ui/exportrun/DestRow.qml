import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Dovane.Ui

// One place on the destination screen: its symbol, title and subtitle and, when it can be
// chosen, the selection mark. A place that is not offered now is dimmed and takes no click.
T.Button {
    id: row

    property string symbol
    property string title
    property string subtitle
    property bool subtitleWarns: false
    property bool available: true
    property bool selected: false
    property bool markShown: true

    enabled: available
    opacity: available ? 1 : 0.55
    padding: 14
    implicitWidth: leftPadding + rightPadding + implicitContentWidth
    implicitHeight: topPadding + bottomPadding + implicitContentHeight

    contentItem: RowLayout {
        spacing: 12
        Item {
            Layout.preferredWidth: 28
            Layout.preferredHeight: icon.implicitHeight
            Symbol {
                id: icon
                anchors.centerIn: parent
                symbol: row.symbol
                size: 18
                color: Theme.systemAccent
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            PlainText {
                objectName: "rowTitle"
                width: parent.width
                text: row.title
                font: Typo.sized(15, Font.DemiBold)
                color: Theme.fg
                elide: Text.ElideRight
            }
            PlainText {
                objectName: "rowSubtitle"
                visible: row.subtitle !== ""
                width: parent.width
                text: row.subtitle
                font: Typo.caption
                color: row.subtitleWarns ? Theme.warnText : Theme.mute
                elide: Text.ElideRight
            }
        }
        Symbol {
            objectName: "mark"
            visible: row.markShown && row.available
            symbol: row.selected ? "checkmark.circle.fill" : "circle"
            size: 18
            color: row.selected ? Theme.systemAccent : Theme.mute
        }
    }
    background: Rectangle {
        radius: 14
        color: row.selected ? Theme.alpha(Theme.accent, 0.12 + 0.06 * ease.t)
                            : Theme.alpha(Theme.primary, 0.05 + 0.05 * ease.t)
    }
    HoverEase {
        id: ease
        key: hover.hovered
    }
    PointerArea {
        id: hover
        pointing: row.enabled
    }
    FocusRing {
        around: row
        shapeRadius: 14
    }
}
