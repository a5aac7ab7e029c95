import QtQuick
import QtQuick.Layouts
import QtTest
import Dovane.Ui

// The free-up flow in a test window (the flow's view and the action bar), on the real
// controller and the stand-in engine, over one verified export of the demo mailbox's IMAP Inbox:
// deleting turned on after its consent, both checks with their percentages, the summary's
// tree, and Choose. The cases run in their order and build on each other, as a user's clicks
// would.
Item {
    id: top
    width: 900
    height: 900

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        Loader {
            id: flow
            active: false
            Layout.fillWidth: true
            sourceComponent: FreeUpView {}
        }
        Item {
            Layout.fillHeight: true
        }
        ActionBar {
            id: bar
            Layout.fillWidth: true
        }
    }

    TestCase {
        id: tc
        name: "FreeUp"
        when: windowShown

        readonly property string account: "ana.ionescu@example.net"
        property var labels: []

        function initTestCase() {
            probe.exportFolder("imap", "Inbox")
            tryCompare(probe, "exported", true, 120000)
            probe.goTab("cleanup")
            flow.active = true
        }
        function init() {
            failOnWarning(/.*/)
        }

        function item(name) {
            return findChild(flow.item, name)
        }
        function slot(title) {
            for (let i = 0; i < 4; ++i) {
                const s = findChild(bar, "slot" + i)
                if (s && s.text === title) return s
            }
            return null
        }

        function test_1_theConsentGatesTurningOn() {
            const turnOn = item("turnOn")
            verify(turnOn.visible)
            verify(!turnOn.enabled)
            mouseClick(item("ack"))
            verify(turnOn.enabled)
            probe.answerAlerts([0])
            mouseClick(turnOn)
            compare(probe.alertTitles(), ["Turn on deleting?"])
            verify(item("offCard").visible)
            verify(item("ack").checked)
            compare(probe.consents(), [])
            compare(slot("Choose"), null)
        }

        function test_2_bothChecksRunThenTheSummaryShows() {
            probe.answerAlerts([1])
            mouseClick(item("turnOn"))
            compare(probe.consents(),
                    ["free-space: turned on (backup responsibility and Terms accepted)"])
            tryVerify(() => item("pickState") !== null, 5000)
            const pick = item("pickState")
            const seen = []
            const note = () => {
                const block = pick.checking ? pick.checkLabel : pick.presence ? pick.presenceLabel : ""
                if (block !== "" && seen.indexOf(block) < 0) seen.push(block)
            }
            pick.stateChanged.connect(note)
            note()
            tryVerify(() => pick.ready, 120000, "both checks end")
            pick.stateChanged.disconnect(note)
            verify(seen.some(l => /^Check 1 of 2 · Reading your exports… \d+%$/.test(l)), seen.join(" | "))
            verify(seen.some(l => /^Check 2 of 2 · Comparing with Outlook… \d+%$/.test(l)), seen.join(" | "))
            verify(item("readyLine").visible)
            verify(!item("checkRow").visible)
        }

        function test_3_theTreeListsTheExportedInbox() {
            const names = []
            const groups = item("freeGroups")
            for (const kind of ["accountName", "folderName"]) {
                const found = findChildren(groups, kind)
                for (const n of found)
                    if (n.visible) names.push(n.text)
            }
            compare(names, [tc.account, "Inbox"])
            const counts = findChildren(groups, "accountCounts").filter(n => n.visible)
            verify(/^\d+ messages · .+$/.test(counts[0].text), counts[0].text)
        }

        function test_4_chooseOpensTheReview() {
            const choose = slot("Choose")
            verify(choose !== null)
            tryVerify(() => choose.enabled, 5000)
            mouseClick(choose)
            tryVerify(() => item("reviewCard") !== null, 120000, "the review is prepared")
            compare(Model.cleanup.stage, 1)
            verify(slot("Choose") === null)
        }

        // Every child of `under` named `name`, the items made by repeaters and views included.
        function findChildren(under, name) {
            const out = []
            const walk = node => {
                if (node.objectName === name) out.push(node)
                const kids = node.children || []
                for (let i = 0; i < kids.length; ++i) walk(kids[i])
            }
            walk(under)
            return out
        }
    }
}
