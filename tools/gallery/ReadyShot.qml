import QtQuick
import Dovane.Ui

// The scan result of the mailbox the engine is given, scanned as the program would (every
// account the choice preselects). Given a path prefix as the last argument, it saves each state
// below (the whole window, popovers included) as PREFIX-STATE.png once the scan is in (the first state only prepares), then quits.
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
            Model.scan.startScan()
        }
    }
    RootState {
        id: rootState
        model: Model
        onScreenChanged: {
            if (screen === "AccountPickView") Model.scan.confirmPick()
            if (screen === "ReadyView" && !shot.scanned) {
                shot.scanned = true
                settle.start()
            }
        }
    }

    // The open account: the one with the most folders.
    function busiest() {
        const accounts = Model.labeling.choice.readyAccounts
        let best = accounts[0]
        for (const acc of accounts)
            if (Model.labeling.choice.accTotals[acc].folders > Model.labeling.choice.accTotals[best].folders) best = acc
        return best
    }
    function rowAt(i) {
        return Model.labeling.choice.rows.data(Model.labeling.choice.rows.index(i, 0), 256)
    }
    // A pill in each state: top folders chose their own name, subfolders inherit, one folder
    // has no label and one is labeled by year.
    function prepare() {
        if (Model.labeling.readyAcc === "") Model.labeling.toggleAccount(busiest())
        Model.showYearOptions = true
    }
    function atLeast(n) {
        return Model.labeling.choice.rows.count > n
    }

    ReadyState {
        id: readyState
        model: Model
    }
    readonly property var states: readyState.mode === "advanced" ? advancedStates : standardStates
    readonly property var advancedStates: [
        { name: "", run: prepare },
        { name: "advanced", run: () => {
            if (atLeast(4)) Model.labeling.pickLabel(rowAt(4), "")
            if (atLeast(0)) Model.labeling.rowTap(rowAt(0))
        } }
    ]
    readonly property var standardStates: [
        { name: "", run: prepare },
        { name: "standard", run: () => {
            if (atLeast(4)) Model.labeling.pickLabel(rowAt(4), "")
            if (atLeast(0)) Model.labeling.toggleYears(rowAt(0))
        } },
        { name: "menu", run: () => { if (atLeast(6)) Model.labeling.openMenu(rowAt(6)) } },
        { name: "menu-form", run: () => { Model.labeling.addingLabel = true; Model.labeling.draftLabel = "Offer accepted" } },
        { name: "confirm", run: () => { Model.labeling.closeMenu(); Model.labeling.askApplyLabels() } },
        { name: "drawer", run: () => {
            Model.labeling.confirmingApply = false
            if (atLeast(6)) Model.labeling.rowTap(rowAt(6))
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
            const name = shot.states[shot.next].name
            if (name !== "") windowShot.save(shot.prefix + "-" + name + ".png")
            shot.next += 1
            if (shot.next === shot.states.length) {
                Qt.quit()
                return
            }
            settle.start()
        }
    }
}
