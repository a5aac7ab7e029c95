import QtQuick
import Dovane.Ui

// The labeling screens on the support folder prepared by labeling-shot-home.sh, saved to the
// path given as the last argument. In the pro mode: a scan of the demo mailbox, the work account
// opened, its first folder chosen (its preview read) and a search typed. Otherwise: the result
// of a labeling run.
Window {
    id: shot

    readonly property string file: {
        const args = Qt.application.arguments
        const last = args[args.length - 1]
        return args.length > 1 && last.startsWith("/") ? last : ""
    }
    readonly property bool pro: root.width > 1000

    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Dovane: labeling"

    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: reportInset(0)
    }
    RootState {
        id: state
        model: Model
        onScreenChanged: shot.advance()
    }
    Timer {
        id: settle
        interval: 1500
        onTriggered: root.grabToImage(result => {
            result.saveToFile(shot.file)
            Qt.quit()
        })
    }

    // Once the open account's rows are published: its first folder chosen, then a search.
    Timer {
        id: choose
        interval: 300
        onTriggered: {
            Model.labeling.proGo(Model.labeling.choice.proNode.id)
            Model.labeling.proQuery = "li"
            settle.start()
        }
    }

    function advance() {
        if (state.screen === "AccountPickView") {
            Model.scan.confirmPick()
        } else if (state.screen === "ReadyView") {
            Model.labeling.toggleAccount("Lucru")
            choose.start()
        } else if (state.screen === "DoneView") {
            settle.start()
        }
    }

    Component.onCompleted: pro ? Model.scan.startScan() : Model.labeling.applyLabels()
}
