import QtQuick
import QtQuick.Layouts
import Dovane.Ui

// The scan tab's page: the illustration, the title and promise, and two facts from the model:
// whose labeling configuration it is and when the last scan ran. No buttons, no state.
Item {
    id: start
    objectName: "StartView"

    readonly property string outlookLine: lines.outlookLine
    readonly property string lastScanLine: lines.lastScanLine

    StartLines {
        id: lines
        model: Model
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ErrorNotice {
            objectName: "errorBanner"
            Layout.fillWidth: true
            visible: lines.errorText !== ""
            text: lines.errorText
        }
        Item {
            Layout.fillHeight: true
            Layout.preferredHeight: 0
        }
        StartIllustration {
            Layout.alignment: Qt.AlignHCenter
        }
        PlainText {
            objectName: "title"
            Layout.fillWidth: true
            Layout.topMargin: 36
            text: Model.t("start.title")
            font.family: Typo.family
            font.pixelSize: 44
            font.weight: Font.DemiBold
            font.letterSpacing: -1.1
            color: Theme.fg
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "subtitle"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(400, parent.width)
            Layout.topMargin: 16
            text: Model.t("start.text")
            font: Typo.sized(17, Font.Normal)
            color: Theme.mute
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "outlookLine"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 28
            text: lines.outlookLine
            font: Typo.body
            color: Theme.mute
        }
        PlainText {
            objectName: "lastScanLine"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            text: lines.lastScanLine
            font: Typo.body
            color: Theme.mute
        }
        Item {
            Layout.fillHeight: true
            Layout.preferredHeight: 0
        }
    }
}
