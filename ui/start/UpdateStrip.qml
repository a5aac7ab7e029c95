import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The notice of a newer release: its version and the installed one on one line, and buttons to
// read what is new, download it, or postpone the notice for this version. Draws nothing while
// there is no update or its version was postponed.
Item {
    id: strip
    objectName: "UpdateStrip"

    readonly property color stripBlue: Qt.rgba(0.2, 0.47, 0.96, 1)

    visible: notice.shown
    implicitWidth: content.implicitWidth + 24
    implicitHeight: visible ? content.implicitHeight + 16 : 0

    UpdateNotice {
        id: notice
        model: Model
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Theme.alpha(strip.stripBlue, 0.10)
        border.width: 1
        border.color: Theme.alpha(strip.stripBlue, 0.25)
        clip: true

        RowLayout {
            id: content
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 10

            StatusDot {
                dotState: "info"
                pulse: false
            }
            // One line of two runs, cut at its end when too long.
            Item {
                id: line
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                implicitWidth: titleSize.advanceWidth + installed.implicitWidth
                implicitHeight: title.implicitHeight
                clip: true
                TextMetrics {
                    id: titleSize
                    font: title.font
                    text: title.text
                }
                PlainText {
                    id: title
                    objectName: "title"
                    width: Math.min(Math.ceil(titleSize.advanceWidth), line.width)
                    text: notice.title
                    font: Typo.sized(13, Font.DemiBold)
                    color: Theme.fg
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                PlainText {
                    id: installed
                    objectName: "installed"
                    x: title.width
                    width: Math.max(0, line.width - title.width)
                    text: "  ·  " + notice.installed
                    font: Typo.body
                    color: Theme.mute
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            Item {
                implicitWidth: 8
            }
            ChipButton {
                objectName: "whatsNew"
                text: Model.t("upd.whatsNew")
                tint: Theme.primary
                onClicked: Model.health.openNotes()
            }
            ChipButton {
                objectName: "download"
                text: Model.t("upd.download")
                tint: strip.stripBlue
                onClicked: Model.health.openDownload()
            }
            ChipButton {
                objectName: "later"
                text: Model.t("upd.later")
                tint: Theme.mute
                onClicked: Model.health.updateLater()
            }
        }
    }
}
