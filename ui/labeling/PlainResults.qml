import QtQuick
import QtQuick.Controls.Basic as C
import Dovane.Ui

// The plain result lines of a labeling run, under their account headers when they have them.
Rectangle {
    id: box

    property var lines: []

    radius: 14
    color: Theme.soft
    clip: true

    C.ScrollView {
        id: scroll
        anchors.fill: parent
        padding: 12
        contentWidth: availableWidth
        C.ScrollBar.vertical: ThemedScrollBar {
            view: scroll
        }

        Column {
            width: scroll.availableWidth
            spacing: 3
            Repeater {
                model: box.lines
                PlainText {
                    required property var modelData
                    objectName: modelData.header ? "header" : "line"
                    width: parent.width
                    topPadding: modelData.header && !modelData.first ? 10 : 0
                    text: modelData.text
                    font: modelData.header ? Typo.sized(13, Font.DemiBold) : Typo.callout
                    color: modelData.header ? Theme.mute : Theme.fg
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
