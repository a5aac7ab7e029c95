import QtQuick
import Dovane.Ui

// The right-hand side of the review window: the message selected in the list, or a note (the
// hint before anything is selected, the opening note while it loads, the error when it cannot
// be read). One message sheet, kept for the pane's life, shows every loaded message.
Rectangle {
    id: pane

    required property ReviewReaderState reader

    color: Theme.bg

    Text {
        textFormat: Text.PlainText
        objectName: "readerNote"
        visible: pane.reader.phase !== ReviewReaderState.Shown
        anchors.centerIn: parent
        width: Math.min(320, parent.width - 48)
        text: pane.reader.note
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font: Typo.sized(14, Font.Normal)
        color: Theme.mute
    }
    MessageSheet {
        objectName: "messageSheet"
        visible: pane.reader.phase === ReviewReaderState.Shown
        anchors.fill: parent
        sheet: pane.reader.sheet
    }
}
