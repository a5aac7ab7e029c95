import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The card about the open export: folded, one line; unfolded, what it holds, which export it is,
// how its last restore went and how far its indexing is.
Rectangle {
    id: card

    required property ArchiveCardState cardState

    implicitHeight: column.implicitHeight + 28
    radius: 12
    color: Theme.bg
    border.width: 1
    border.color: Theme.dash

    Column {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        Item {
            width: column.width
            height: 22

            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: Model.t("ar.card.title")
                font: Qt.font({ family: Typo.family, pixelSize: 10.5, weight: Font.DemiBold,
                                letterSpacing: 0.8 })
                color: Theme.mute
            }
            StyledButton {
                objectName: "cardFold"
                anchors.right: parent.right
                width: 22
                height: 22
                shapeRadius: 6
                Accessible.name: Model.t(card.cardState.open ? "ar.card.collapse" : "ar.card.expand")
                C.ToolTip.visible: lit
                C.ToolTip.text: Accessible.name
                contentItem: Symbol {
                    symbol: card.cardState.open ? "minus" : "plus"
                    size: 10
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.mute
                }
                background: Rectangle {
                    radius: 6
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.dash
                }
                onClicked: card.cardState.open = !card.cardState.open
            }
        }
        Text {
            objectName: "cardShort"
            visible: !card.cardState.open
            width: column.width
            text: card.cardState.shortLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: Typo.sized(13, Font.DemiBold)
            color: Theme.fg
        }
        Text {
            textFormat: Text.PlainText
            visible: card.cardState.open && card.cardState.unavailable
            width: column.width
            text: card.cardState.unavailableText
            wrapMode: Text.Wrap
            font: Typo.sized(12, Font.Normal)
            color: Theme.warnText
        }
        Column {
            objectName: "cardInfo"
            visible: card.cardState.open && card.cardState.hasInfo
            width: column.width
            spacing: 3

            Text {
                visible: card.cardState.account !== ""
                width: parent.width
                text: card.cardState.account
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Typo.sized(18, Font.DemiBold)
                color: Theme.fg
            }
            Text {
                textFormat: Text.PlainText
                text: card.cardState.count
                font: Typo.sized(13, Font.DemiBold)
                color: Theme.fg
            }
            Text {
                textFormat: Text.PlainText
                visible: card.cardState.dates !== ""
                text: card.cardState.dates
                font: Typo.sized(12, Font.Normal)
                color: Theme.mute
            }
            Text {
                textFormat: Text.PlainText
                visible: card.cardState.attachments !== ""
                text: card.cardState.attachments
                font: Typo.sized(12, Font.Normal)
                color: Theme.mute
            }
        }
        Rectangle {
            objectName: "exportRow"
            visible: card.cardState.open
            width: column.width
            height: exportLines.implicitHeight + 16
            radius: 9
            color: Theme.soft

            Row {
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "shippingbox"
                    size: 13
                    color: Theme.mute
                }
                Column {
                    id: exportLines
                    width: parent.width - 21
                    spacing: 1

                    Text {
                        width: parent.width
                        text: card.cardState.exportOf
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Typo.sized(12.5, Font.DemiBold)
                        color: Theme.fg
                    }
                    Text {
                        width: parent.width
                        text: card.cardState.folderName
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font: Typo.sized(11.5, Font.Normal)
                        color: Theme.mute
                    }
                }
            }
            HoverHandler {
                id: exportHover
            }
            // The folder's path, drawn as written.
            HelpTip {
                objectName: "exportPathTip"
                text: card.cardState.root
                shown: exportHover.hovered
            }
        }
        Column {
            id: reportBlock
            objectName: "restoreReport"
            visible: card.cardState.open && card.cardState.hasReport
            width: column.width
            spacing: 10

            readonly property color tone: card.cardState.reportComplete ? Theme.okText : Theme.warnText

            Hairline {
                width: parent.width
            }
            Text {
                textFormat: Text.PlainText
                text: card.cardState.reportTitle
                font: Qt.font({ family: Typo.family, pixelSize: 10.5, weight: Font.DemiBold,
                                letterSpacing: 0.8 })
                color: Theme.mute
            }
            Row {
                width: parent.width
                spacing: 8

                Symbol {
                    symbol: card.cardState.reportComplete ? "checkmark.circle" : "exclamationmark.circle"
                    size: 16
                    font.weight: Font.DemiBold
                    color: reportBlock.tone
                }
                Column {
                    width: parent.width - 24
                    spacing: 3

                    Text {
                        textFormat: Text.PlainText
                        objectName: "reportHeadline"
                        width: parent.width
                        text: card.cardState.reportHeadline
                        wrapMode: Text.Wrap
                        font: Typo.sized(13, Font.DemiBold)
                        color: reportBlock.tone
                    }
                    Repeater {
                        model: card.cardState.reportDetails
                        delegate: Text {
                            required property string modelData
                            width: parent.width
                            text: modelData
                            wrapMode: Text.Wrap
                            font: Typo.sized(12, Font.Normal)
                            color: Theme.mute
                        }
                    }
                }
            }
        }
        Column {
            objectName: "cardIndexing"
            visible: card.cardState.open && card.cardState.indexing
            width: column.width
            spacing: 6

            Hairline {
                width: parent.width
            }
            C.BusyIndicator {
                visible: card.cardState.indexTotal < 1
                running: visible
                width: 16
                height: 16
            }
            C.ProgressBar {
                visible: card.cardState.indexTotal >= 1
                width: parent.width
                from: 0
                to: Math.max(1, card.cardState.indexTotal)
                value: card.cardState.indexDone
                background: Rectangle {
                    implicitHeight: 4
                    radius: 2
                    color: Theme.soft
                }
                contentItem: Item {
                    Rectangle {
                        width: parent.width * (card.cardState.indexDone / Math.max(1, card.cardState.indexTotal))
                        height: parent.height
                        radius: 2
                        color: Theme.accent
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: card.cardState.indexingText
                wrapMode: Text.Wrap
                font: Typo.sized(12, Font.Normal)
                color: Theme.mute
            }
        }
    }
}
