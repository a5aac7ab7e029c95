import QtQuick
import Dovane.Ui
import Dovane.Gallery

// The free-space tab's pro side panel alone (run with --mode pro and
// DOVANE_GALLERY_STAGE=summary): it charts the made-up check of ReviewStage, with free space on.
// The tab itself would start a real check on coming on screen.
Window {
    width: 362
    height: 720
    visible: true
    color: Theme.bg
    title: "Pro free space"

    ReviewStage {
        model: Model
        Component.onCompleted: Model.cleanup.enabled = true
    }
    ProCleanupPanel {
        x: 16
        y: 16
    }
}
