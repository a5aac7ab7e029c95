import QtQuick
import Dovane.Ui

// The three pages of the uninstall confirmation over the main window. Given a path prefix as
// the last argument, it saves each page as PREFIX-N.png, going on with "Next", then cancels and
// quits.
Window {
    id: shot

    readonly property string prefix: {
        const args = Qt.application.arguments
        const last = args[args.length - 1]
        return args.length > 1 && last.startsWith("/") ? last : ""
    }
    property int page: 1

    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Uninstall"

    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: {
            reportInset(0)
            strip.go("about")
        }
    }
    TabStrip {
        id: strip
        model: Model
    }

    Timer {
        interval: 600
        running: shot.prefix !== ""
        onTriggered: {
            Model.maintenance.confirmUninstall()
            settle.start()
        }
    }
    Timer {
        id: settle
        interval: 900
        onTriggered: {
            const title = Model.t("uninstall.title") + " (" + shot.page + "/3)"
            windowShot.saveTitled(title, shot.prefix + "-" + shot.page + ".png")
            if (shot.page === 3) {
                windowShot.press(title, Model.t("nav.cancel"))
                Qt.quit()
                return
            }
            windowShot.press(title, Model.t("nav.next"))
            shot.page += 1
            settle.start()
        }
    }
}
