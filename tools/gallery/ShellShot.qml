import QtQuick
import Dovane.Ui

// The main window's content on the gallery's model. Given a path prefix as the last argument,
// it shows each tab in turn, saves it as PREFIX-TAB.png, then quits. The records of the support
// folder are read and the exports checked once, as the program's start-up does.
Window {
    id: shot

    readonly property string prefix: {
        const args = Qt.application.arguments
        const last = args[args.length - 1]
        return args.length > 1 && last.startsWith("/") ? last : ""
    }
    property int next: 0

    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Dovane Shell"

    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: {
            reportInset(0)
            Model.health.refreshStatus()
            Model.exports.checkExportLight(true)
        }
    }
    TabStrip {
        id: strip
        model: Model
    }

    // Lets the fonts load and the page fade settle before each picture.
    Timer {
        id: settle
        interval: 1200
        running: shot.prefix !== ""
        onTriggered: {
            const tab = strip.tabs[shot.next]
            root.grabToImage(result => {
                result.saveToFile(shot.prefix + "-" + tab + ".png")
                shot.next += 1
                if (shot.next === strip.tabs.length) {
                    Qt.quit()
                    return
                }
                strip.go(strip.tabs[shot.next])
                settle.start()
            })
        }
    }
}
