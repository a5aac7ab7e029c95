import QtQuick
import Dovane.Ui

// The right-hand side of the review window: the message selected in the list, or a note (the
// hint before anything is selected, the opening note while it loads, the error when it cannot
// be read). Every newly loaded message gets a sheet of its own.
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
    Repeater {
        // A new sheet for each loaded message: its scroll positions and web view start anew.
        model: pane.reader.sheet ? [pane.reader.sheet] : []
        delegate: MessageSheet {
            required property MessageSheetState modelData
            objectName: "messageSheet"
            width: pane.width
            height: pane.height
            sheet: modelData
        }
    }
}
