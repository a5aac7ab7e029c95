import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The scan tab in the pro mode: where each of the four stages stands, the three newest history
// rows and the messages moved out by month. It only reads; its clicks switch tabs.
ContentColumn {
    id: page

    objectName: "ProOverview"

    ProOverviewState {
        id: overview
        objectName: "overviewState"
        model: Model
    }

    contentItem: Flickable {
        id: scroller
        objectName: "overviewScroll"
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 12
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            y: 12
            width: scroller.width
            spacing: 0

            ErrorNotice {
                objectName: "errorBanner"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                visible: overview.errorText !== ""
                text: overview.errorText
            }
            Text {
                textFormat: Text.PlainText
                objectName: "title"
                Layout.fillWidth: true
                text: Model.t("pro.ov.title")
                font.family: Typo.family
                font.pixelSize: 40
                font.weight: Font.DemiBold
                font.letterSpacing: -1
                color: Theme.fg
            }
            Text {
                textFormat: Text.PlainText
                objectName: "subtitle"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: Model.t("pro.ov.sub")
                font: Typo.sized(17, Font.Normal)
                color: Theme.mute
                wrapMode: Text.Wrap
            }
            RowLayout {
                objectName: "cards"
                Layout.fillWidth: true
                Layout.topMargin: 22
                spacing: 14
                Repeater {
                    model: overview.cards
                    delegate: ProStageCard {
                        id: card
                        required title
                        required big
                        required caption
                        required foot
                        required footTone
                        required dot
                        required property string tab
                        objectName: "card_" + tab
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        onClicked: overview.open(card.tab)
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 24

                ColumnLayout {
                    objectName: "recent"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        Layout.bottomMargin: 6
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: Model.t("pro.ov.recent")
                            font: Typo.sized(13, Font.DemiBold)
                            color: Theme.mute
                        }
                        TextLink {
                            objectName: "historyLink"
                            text: Model.t("tab.history")
                            size: 13
                            implicitHeight: 20
                            onClicked: overview.open("history")
                        }
                    }
                    Hairline { Layout.fillWidth: true }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "empty"
                        visible: overview.recent.count === 0
                        Layout.fillWidth: true
                        topPadding: 16
                        bottomPadding: 16
                        text: Model.t("act.empty")
                        font: Typo.sized(15, Font.Normal)
                        color: Theme.mute
                    }
                    // A positioner: rows come and go with the history, and a layout would keep
                    // one that is gone in its arrangement until its next frame.
                    Column {
                        id: rows
                        Layout.fillWidth: true
                        Repeater {
                            model: overview.recent
                            delegate: ColumnLayout {
                                id: entry
                                required property string rowId
                                required property string title
                                required property string text
                                required property string when
                                required property string statusText
                                required property string tone
                                objectName: "recentRow"
                                width: rows.width
                                spacing: 0
                                Item {
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: 44
                                    RowLayout {
                                        anchors.fill: parent
                                        spacing: 14
                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.preferredWidth: 110
                                            text: entry.title
                                            font: Typo.sized(15, Font.Medium)
                                            color: Theme.fg
                                            elide: Text.ElideRight
                                        }
                                        Text {
                                            objectName: "rowText"
                                            Layout.fillWidth: true
                                            text: entry.text
                                            textFormat: Text.PlainText
                                            font: Typo.sized(14, Font.Normal)
                                            color: Theme.mute
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            text: entry.when
                                            font: Typo.sized(13, Font.Normal)
                                            color: Theme.mute
                                        }
                                        ProStatusDot {
                                            text: entry.statusText
                                            tone: entry.tone
                                        }
                                    }
                                    PointerArea {}
                                    TapHandler {
                                        onTapped: overview.openRow(entry.rowId)
                                    }
                                }
                                Hairline { Layout.fillWidth: true }
                            }
                        }
                    }
                }
                ProBarChart {
                    objectName: "movedChart"
                    Layout.preferredWidth: 330
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 24
                    title: Model.t("pro.c.moved")
                    bars: overview.bars
                    empty: overview.barsEmpty
                    emptyText: Model.t("pro.c.movedNone")
                }
            }
        }
    }
}
