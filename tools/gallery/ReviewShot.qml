import QtQuick
import Dovane.Ui
import Dovane.Gallery

// The review window's content over a made-up review, in the state named by
// DOVANE_GALLERY_STAGE: "list" (a message selected), "marks" (rows kept and a range marked),
// "menu" (the same with a row's menu open), "label" (by label, one label chosen), "empty" (a
// choice that matches nothing) or "kept" (the keep rules hold back every message).
Window {
    id: page

    width: 1180
    height: 800
    visible: true
    color: Theme.bg
    title: "Dovane Gallery: review window"

    ReviewStage {
        id: stage
        model: Model
    }
    FreeReviewRootView {
        id: root
        anchors.fill: parent
    }

    function rowItem(index) {
        const list = findNamed(root, "reviewRows")
        const rows = list.contentItem.children
        for (let i = 0; i < rows.length; ++i)
            if (rows[i].objectName === "reviewRow" && rows[i].index === index) return rows[i]
        return null
    }
    function findNamed(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name) return child
            const found = findNamed(child, name)
            if (found) return found
        }
        return null
    }

    Timer {
        interval: 300
        running: true
        onTriggered: {
            const s = root.session
            if (stage.stage === "list") {
                s.tap(0, false, false)
            } else if (stage.stage === "marks" || stage.stage === "menu") {
                s.keepRow(1, true)
                s.keepRow(2, true)
                s.tap(3, false, false)
                s.tap(6, true, false)
                if (stage.stage === "menu")
                    stage.click(findNamed(page.rowItem(5), "rowText"), true)
            } else if (stage.stage === "label") {
                root.filters.chooseMode(root.filters.modeTitles[1])
                root.filters.toggle("label", "Clients")
                s.tap(1, false, false)
            } else if (stage.stage === "empty") {
                root.filters.toggle("folder", "Receipts")
                root.filters.toggle("year", "2017")
                root.filters.toggle("year", "2019")
            }
        }
    }
}
