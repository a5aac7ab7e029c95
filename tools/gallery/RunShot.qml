import QtQuick
import Dovane.Ui

// The main window's content on the step given with --step, as the run leaves it: the account
// choice with two of three accounts ticked (one of them the local folders), or the progress of
// a run with what --progress and --progress-label report.
Window {
    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Dovane Run"

    AccountPickState {
        id: pick
        model: Model
    }

    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: {
            reportInset(0)
            Model.scan.pickNames = ["Pe acest Mac", "Lucru", "Gmail"]
            pick.setTicked("Pe acest Mac", true)
            pick.setTicked("Gmail", true)
        }
    }
}
