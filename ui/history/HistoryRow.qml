import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// One line of the history: what happened and when, the account, how it ended; in the advanced
// mode with paths shown, an export's location and its links below; a hairline under all. In the
// pro mode a click picks the line, and the picked one (else the first) is highlighted.
Column {
    id: row

    required property int index
    required property string rowId
    required property string title
    required property string when
    required property string text
    required property string account
    required property int kind
    required property string location
    required property string revealPath
    required property string box
    required property string statusKey
    required property string tone

    property HistoryState screen
    property HistoryList historyList

    readonly property bool highlighted: screen.pro
        && (screen.selectedId === rowId || (screen.selectedId === "" && index === 0))

    objectName: "historyRow"

    Item {
        objectName: "rowBody"
        width: row.width
        height: Math.max(66, line.implicitHeight + 16)

        Rectangle {
            anchors.fill: parent
            z: -2
            color: row.highlighted ? Theme.soft : "transparent"
        }
        HoverFill {
            base: "transparent"
            hover: row.screen.hoverFill ? Theme.alpha(Theme.soft, 0.7) : "transparent"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: row.screen.select(row.rowId)
        }
        RowLayout {
            id: line
            anchors.fill: parent
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    objectName: "kindTitle"
                    Layout.fillWidth: true
                    text: row.title
                    font: Typo.sized(17, Font.Normal)
                    color: Theme.fg
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "detail"
                    Layout.fillWidth: true
                    text: row.when + " · " + row.text
                    textFormat: Text.PlainText
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.mute
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                objectName: "accountPill"
                implicitHeight: 24
                implicitWidth: Math.min(150, Math.max(70, account.implicitWidth + 20))
                radius: height / 2
                color: Theme.soft
                Accessible.role: Accessible.StaticText
                Accessible.name: Model.t("hist.account") + ": " + account.text
                Text {
                    id: account
                    objectName: "account"
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    text: row.account !== "" ? Model.accLabels(row.account) : "—"
                    textFormat: Text.PlainText
                    font: Typo.sized(13, Font.Medium)
                    color: Theme.mute
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            HistoryStatusBox {
                objectName: "statusBox"
                box: row.box
                word: row.statusKey !== "" ? Model.t(row.statusKey) : ""
                tone: row.tone
            }
        }
    }
    RowLayout {
        objectName: "pathLine"
        visible: row.screen.pathLines && row.kind === 2 && row.location !== ""
        width: row.width
        spacing: 14
        Text {
            textFormat: Text.PlainText
            Layout.leftMargin: 12
            Layout.bottomMargin: 8
            text: "•"
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
        Text {
            objectName: "location"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: row.location
            textFormat: Text.PlainText
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
            maximumLineCount: 1
            elide: Text.ElideMiddle
        }
        TextLink {
            objectName: "openLocation"
            Layout.bottomMargin: 8
            visible: row.revealPath !== ""
            size: 13
            text: Model.t("hist.openLoc")
            onClicked: row.historyList.openLocation(row.index)
        }
        TextLink {
            objectName: "viewManifest"
            Layout.bottomMargin: 8
            visible: row.revealPath !== ""
            size: 13
            text: Model.t("hist.manifest")
            onClicked: row.historyList.openManifest(row.index)
        }
    }
    Hairline {
        width: row.width
    }
}
