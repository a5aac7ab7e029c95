import QtQuick
import Dovane.Ui
import Dovane.Gallery

// The review window's reader pane with the message named by DOVANE_GALLERY_STAGE: "html" (an
// HTML message whose remote images stay blocked), "text" (a plain one with an attachment) or
// "missing" (its file is gone: the failed note).
Window {
    width: 720
    height: 640
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: reader pane"

    ReviewStage {
        id: stage
        model: Model
    }
    ReviewReaderState {
        id: readerState
    }
    ReviewReader {
        anchors.fill: parent
        reader: readerState
    }
    Component.onCompleted: stage.read(readerState, stage.stage)
}
