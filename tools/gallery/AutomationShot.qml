import QtQuick
import Dovane.Ui

// The main window on the automation tab, on the support folder given with --home; the records
// are read once, as the program's start-up does.
Window {
    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: automation tab"

    RootView {
        id: root
        layoutHeight: 760
        Component.onCompleted: {
            reportInset(0)
            Model.health.refreshStatus()
            strip.go("automation")
        }
    }
    TabStrip {
        id: strip
        model: Model
    }
}
