import QtQuick
import Dovane.Ui
import Dovane.Gallery

// The main window on the free-space tab in the pro mode (run with --mode pro and
// DOVANE_GALLERY_STAGE=summary): the side panel charts the made-up check of ReviewStage.
Window {
    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Pro free space"

    ReviewStage {
        model: Model
    }
    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: {
            reportInset(0)
            strip.go("cleanup")
        }
    }
    TabStrip {
        id: strip
        model: Model
    }
}
