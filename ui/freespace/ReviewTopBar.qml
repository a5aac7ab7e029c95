import QtQuick
import Dovane.Ui

// The band across the top of the review window: the title, the account tag, Close (Escape) and
// Delete, and the summary of what stays and what goes. Delete has no key: Return never deletes.
Item {
    id: bar

    required property string accountTag

    signal closeClicked()

    implicitHeight: 130

    ReviewTopBarState {
        id: top
        objectName: "topBarState"
        model: Model
        onCloseRequested: bar.closeClicked()
    }

    Column {
        width: bar.width

        Text {
            textFormat: Text.PlainText
            width: parent.width
            height: 40
            text: Model.t("fr.title")
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font: Typo.sized(18, Font.DemiBold)
            color: Theme.fg
        }
        Item {
            x: 14
            width: parent.width - 28
            height: 36
            AccountTag {
                objectName: "accountTag"
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: bar.accountTag
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                OutlinePill {
                    objectName: "closeButton"
                    width: 52 + leftPadding + rightPadding
                    text: Model.t("fr.close")
                    focusPolicy: Qt.NoFocus
                    onClicked: bar.closeClicked()
                }
                PrimaryPill {
                    objectName: "deleteButton"
                    compact: true
                    caution: true
                    width: 190 + leftPadding + rightPadding
                    minimumScale: 0.75
                    text: top.deleteText
                    enabled: top.deleteEnabled
                    // Never focused, so no key (Return, Space) can press it.
                    focusPolicy: Qt.NoFocus
                    onClicked: top.deleteNow()
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "summaryLine"
            x: 14
            topPadding: 10
            width: parent.width - 28
            height: 44
            text: top.summaryLine
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
            font: Typo.sized(13, Font.Normal)
            color: Theme.mute
        }
    }

    Shortcut {
        sequence: "Escape"
        onActivated: bar.closeClicked()
    }
}
