import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The screen of every long run: the illustration, a card with the title, the progress (the
// smoothed bar while the work reports a fraction, else a moving bar and the reported item) and
// the note, and optionally Cancel, which stops the running engine. Texts are shown as given.
ColumnLayout {
    id: screen

    property string title
    property string note
    property bool cancelable
    // "envelope", "stamps", or "export-" and the destination's kind
    property string anim: "envelope"

    objectName: "ProgressScreen"
    spacing: 0

    ProgressFeed {
        id: feed
        objectName: "feed"
        model: Model
    }

    Item {
        Layout.fillHeight: true
    }
    ProgressIllustration {
        objectName: "illustration"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 300
        Layout.preferredHeight: 300
        anim: screen.anim
        Accessible.ignored: true
    }
    Item {
        Layout.fillHeight: true
        Layout.minimumHeight: 12
    }
    ContentColumn {
        Layout.fillWidth: true

        contentItem: Rectangle {
            objectName: "card"
            implicitHeight: cardContent.implicitHeight + 48
            radius: 14
            color: Theme.soft

            ColumnLayout {
                id: cardContent
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 12

                PlainText {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: screen.title
                    font: Typo.sized(20, Font.DemiBold)
                    color: Theme.fg
                    wrapMode: Text.Wrap
                }
                ProgressBarBlock {
                    objectName: "bar"
                    Layout.fillWidth: true
                    visible: feed.known
                    value: feed.value
                    label: feed.label
                }
                ReportBusyBar {
                    objectName: "busyBar"
                    Layout.fillWidth: true
                    visible: !feed.known
                    // only the illustration stops when motion is reduced
                    keepsMoving: true
                }
                PlainText {
                    objectName: "busyLabel"
                    Layout.fillWidth: true
                    visible: !feed.known && feed.label !== ""
                    text: feed.label
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.mute
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                }
                PlainText {
                    objectName: "note"
                    Layout.fillWidth: true
                    text: screen.note
                    font: Typo.sized(14, Font.Normal)
                    color: Theme.mute
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    ContentColumn {
        objectName: "cancelRow"
        Layout.fillWidth: true
        visible: screen.cancelable
        topPadding: 16

        contentItem: Item {
            implicitHeight: cancel.implicitHeight

            OutlinePill {
                id: cancel
                objectName: "cancel"
                pillHeight: 44
                text: Model.t("nav.cancel")
                onClicked: feed.cancel()
            }
        }
    }
    Item {
        Layout.fillHeight: true
        Layout.minimumHeight: 8
    }
}
