import QtQuick
import Dovane.Ui

// The main window on the about tab. Given a path prefix as the last argument, it shows each
// section in turn, saves it as PREFIX-SECTION.png, then quits.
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
    title: "About"

    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: {
            reportInset(0)
            Model.health.refreshStatus()
            strip.go("about")
        }
    }
    TabStrip {
        id: strip
        model: Model
    }
    AboutState {
        id: about
        model: Model
    }

    // Lets the fonts load and the section settle before each picture.
    Timer {
        id: settle
        interval: 1200
        running: shot.prefix !== ""
        onTriggered: {
            const section = about.sections[shot.next].value
            root.grabToImage(result => {
                result.saveToFile(shot.prefix + "-" + section + ".png")
                shot.next += 1
                if (shot.next === about.sections.length) {
                    Qt.quit()
                    return
                }
                about.choose(about.sections[shot.next].value)
                settle.start()
            })
        }
    }
}
