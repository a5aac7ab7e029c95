import QtQuick
import Dovane.Ui

// The label management sheet over the automation tab, on the support folder given with --home.
Window {
    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: label management sheet"

    RootView {
        id: root
        layoutHeight: 760
        Component.onCompleted: {
            reportInset(0)
            Model.health.refreshStatus()
            strip.go("automation")
            Model.automation.showManageLabels = true
        }
    }
    TabStrip {
        id: strip
        model: Model
    }
}
