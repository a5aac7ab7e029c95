import QtQuick
import Dovane.Ui

// The main window on the history tab, read from the support folder (prepare one with
// history-shot-home.sh); in the advanced mode with the paths shown.
Window {
    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "History"

    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: {
            reportInset(0)
            Model.histShowPaths = true
            Model.health.refreshStatus()
            strip.go("history")
        }
    }
    TabStrip {
        id: strip
        model: Model
    }
}
