import QtQuick
import Dovane.Ui

// The scan result of the mailbox the engine is given, scanned as the program would (every
// account the choice preselects). Given a path prefix as the last argument, it saves each state
// below as PREFIX-STATE.png once the scan is in, then quits.
Window {
    id: shot

    readonly property string prefix: {
        const args = Qt.application.arguments
        const last = args[args.length - 1]
        return args.length > 1 && last.startsWith("/") ? last : ""
    }
    property int next: 0
    property bool scanned: false

    width: root.width
    height: root.height
    visible: true
    color: Theme.bg
    title: "Dovane Scan Result"

    RootView {
        id: root
        layoutHeight: 720
        Component.onCompleted: {
            reportInset(0)
            Model.startScan()
        }
    }
    RootState {
        id: rootState
        model: Model
        onScreenChanged: {
            if (screen === "AccountPickView") Model.confirmPick()
            if (screen === "ReadyView" && !shot.scanned) {
                shot.scanned = true
                shot.prepare()
                settle.start()
            }
        }
    }

    // The open account: the one with the most folders.
    function busiest() {
        const accounts = Model.choice.readyAccounts
        let best = accounts[0]
        for (const acc of accounts)
            if (Model.choice.accTotals[acc].folders > Model.choice.accTotals[best].folders) best = acc
        return best
    }
    function rowAt(i) {
        return Model.choice.rows.data(Model.choice.rows.index(i, 0), 257)
    }
    // A pill in each state: top folders chose their own name, subfolders inherit, one folder
    // has no label and one is labeled by year.
    function prepare() {
        if (Model.readyAcc === "") Model.toggleAccount(busiest())
        Model.showYearOptions = true
    }
    function atLeast(n) {
        return Model.choice.rows.count > n
    }

    ReadyState {
        id: readyState
        model: Model
    }
    readonly property var states: readyState.mode === "advanced" ? advancedStates : standardStates
    readonly property var advancedStates: [
        { name: "advanced", run: () => {
            if (atLeast(3)) Model.pickLabel(rowAt(3), "")
            if (atLeast(0)) Model.rowTap(rowAt(0))
        } }
    ]
    readonly property var standardStates: [
        { name: "standard", run: () => {
            if (atLeast(3)) Model.pickLabel(rowAt(3), "")
            if (atLeast(0)) Model.toggleYears(rowAt(0))
        } },
        { name: "menu", run: () => { if (atLeast(2)) Model.openMenu(rowAt(2)) } },
        { name: "menu-form", run: () => { Model.addingLabel = true; Model.draftLabel = "Offer accepted" } },
        { name: "confirm", run: () => { Model.closeMenu(); Model.askApplyLabels() } },
        { name: "drawer", run: () => {
            Model.confirmingApply = false
            if (atLeast(1)) Model.rowTap(rowAt(1))
        } }
    ]

    Timer {
        id: settle
        interval: 1500
        onTriggered: {
            if (shot.prefix === "") return
            shot.states[shot.next].run()
            later.start()
        }
    }
    Timer {
        id: later
        interval: 1500
        onTriggered: {
            root.grabToImage(result => {
                result.saveToFile(shot.prefix + "-" + shot.states[shot.next].name + ".png")
                shot.next += 1
                if (shot.next === shot.states.length) {
                    Qt.quit()
                    return
                }
                settle.start()
            })
        }
    }
}
