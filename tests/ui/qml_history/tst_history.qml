import QtQuick
import QtTest
import Dovane.Ui

// The history tab over the runner's prepared history (newest first: free space, warning,
// incomplete export, export, labeling, scan). The runner provides the singleton `Model` and the
// context property `probe`.
Item {
    id: scene

    width: 900
    height: 720

    Component {
        id: screenComponent
        HistoryScreen {
            width: 900
            height: 600
        }
    }
    Component {
        id: barComponent
        ActionBar {
            width: 740
        }
    }

    TestCase {
        name: "History"
        when: windowShown

        function init() {
            probe.setMode("standard")
            probe.goTab("history")
            Model.histFilter = 0
            Model.histShowPaths = false
            Model.proHistId = ""
        }

        function open() {
            const screen = createTemporaryObject(screenComponent, scene)
            const rows = findChild(screen, "rows")
            tryVerify(() => rows.loaded && rows.count > 0)
            return screen
        }

        // The rows of the list, top to bottom (the fixture's all fit on the screen).
        function shownRows(screen) {
            const list = findChild(screen, "list")
            list.forceLayout()
            const out = []
            for (let i = 0; i < list.count; ++i)
                out.push(list.itemAtIndex(i))
            return out
        }

        function chip(screen, value) {
            return findChild(screen, "chip-" + value)
        }

        function titles(screen) {
            return shownRows(screen).map(r => findChild(r, "kindTitle").text)
        }

        function test_rows_newest_first_with_their_status() {
            const screen = open()
            compare(titles(screen), ["Free space", "Other", "Export", "Export", "Labeling", "Scan"])
            const rows = shownRows(screen)
            compare(findChild(rows[0], "word").text, "Interrupted")
            compare(findChild(rows[0], "word").color, Theme.warnText)
            // a warning shows only its amber dot
            verify(!findChild(rows[1], "statusWord").visible)
            verify(findChild(rows[1], "warningDot").visible)
            compare(findChild(rows[2], "word").text, "Incomplete")
            compare(findChild(rows[2], "dot").color, Theme.warnDot)
            compare(findChild(rows[3], "word").text, "Verified")
            compare(findChild(rows[4], "word").text, "Finished")
            // a row without an account
            compare(findChild(rows[5], "account").text, "—")
            compare(findChild(rows[5], "accountPill").Accessible.name, "Account: —")
            compare(findChild(rows[2], "accountPill").Accessible.name, "Account: Home")
            // the local account by the name every screen gives it
            compare(findChild(rows[4], "account").text, "On this Mac")
            compare(findChild(rows[3], "account").text, "Work, On this Mac")
            compare(findChild(rows[4], "detail").text, "Mar 1, 09:05 · 30 messages labeled")
        }

        function test_chips_filter_and_removed_only_beyond_standard() {
            const screen = open()
            verify(chip(screen, 0))
            verify(!chip(screen, 5))
            mouseClick(chip(screen, 2))
            compare(Model.histFilter, 2)
            tryCompare(chip(screen, 2), "selected", true)
            compare(titles(screen), ["Export", "Export"])
            mouseClick(chip(screen, 1))
            compare(titles(screen), ["Labeling"])

            probe.setMode("advanced")
            verify(chip(screen, 5))
            mouseClick(chip(screen, 5))
            compare(titles(screen), ["Free space"])
            // Standard hides the chip and shows everything, with All selected...
            probe.setMode("standard")
            verify(!chip(screen, 5))
            verify(chip(screen, 0).selected)
            compare(shownRows(screen).length, 6)
            // ...and the filter comes back with the mode.
            probe.setMode("advanced")
            verify(chip(screen, 5).selected)
            compare(titles(screen), ["Free space"])
        }

        function test_an_export_filter_without_exports_shows_the_empty_text() {
            probe.removeHistory()
            const screen = createTemporaryObject(screenComponent, scene)
            const rows = findChild(screen, "rows")
            tryVerify(() => rows.loaded)
            tryCompare(rows, "count", 0)
            const empty = findChild(screen, "empty")
            tryVerify(() => empty.visible)
            compare(empty.text, "Nothing to show yet.")
            probe.restoreHistory()
            tryCompare(rows, "count", 6)
            verify(!empty.visible)
        }

        function test_a_line_appended_shows_on_top_at_once() {
            const screen = open()
            const list = findChild(screen, "list")
            const rows = findChild(screen, "rows")
            probe.appendLabeling("77")
            tryCompare(rows, "count", 7)
            list.forceLayout()
            const first = list.itemAtIndex(0)
            compare(findChild(first, "detail").text.endsWith("77 messages labeled"), true)
            verify(first.y >= list.contentY) // in view, not above it
            probe.restoreHistory()
            tryCompare(rows, "count", 6)
        }

        function test_paths_and_links_only_in_advanced_mode() {
            const screen = open()
            verify(!findChild(screen, "showPaths").visible)
            probe.setMode("advanced")
            const toggle = findChild(screen, "showPaths")
            verify(toggle.visible)
            compare(toggle.text, "Show paths")
            for (const row of shownRows(screen))
                verify(!findChild(row, "pathLine").visible)
            mouseClick(toggle)
            compare(Model.histShowPaths, true)

            const rows = shownRows(screen)
            const withPath = rows.filter(r => findChild(r, "pathLine").visible)
            compare(withPath.length, 2) // the two exports only
            compare(findChild(withPath[1], "location").text, "~/Exports/Kept/")
            compare(findChild(withPath[0], "location").text, "~/Exports/Gone/")
            // The folder that exists gets its links once it was looked at; the gone one none.
            const openLink = findChild(withPath[1], "openLocation")
            tryVerify(() => openLink.visible)
            verify(findChild(withPath[1], "viewManifest").visible)
            verify(!findChild(withPath[0], "openLocation").visible)
            // The link only just showed: its line and the list place it at their next polish.
            waitForItemPolished(findChild(withPath[1], "pathLine"))
            waitForItemPolished(findChild(screen, "list"))
            verify(openLink.width > 0)
            mouseClick(openLink)
            // The file manager is asked off the main thread.
            tryVerify(() => probe.openedFolders().length === 1)
            compare(probe.openedFolders(), [probe.keptFolder])

            // Not in the pro mode: neither the switch nor the lines.
            probe.setMode("pro")
            verify(!toggle.visible)
            for (const row of shownRows(screen))
                verify(!findChild(row, "pathLine").visible)
        }

        function test_pro_mode_highlights_and_picks_a_row() {
            probe.setMode("pro")
            const screen = open()
            let rows = shownRows(screen)
            verify(rows[0].highlighted)
            verify(!rows[1].highlighted)
            mouseClick(findChild(rows[2], "rowBody"))
            compare(Model.proHistId, "2026-03-03 12:00|2|Export with problems (4 messages)")
            verify(rows[2].highlighted)
            verify(!rows[0].highlighted)
            // With the pick gone from view the first row of the new list stands for it.
            Model.proHistId = ""
            mouseClick(chip(screen, 1))
            rows = shownRows(screen)
            verify(rows[0].highlighted)
            compare(findChild(rows[0], "kindTitle").text, "Labeling")
        }

        function test_a_click_picks_nothing_outside_the_pro_mode() {
            probe.setMode("advanced")
            const screen = open()
            mouseClick(findChild(shownRows(screen)[1], "rowBody"))
            compare(Model.proHistId, "")
        }

        function test_history_button_saves_the_csv_through_the_panel() {
            const bar = createTemporaryObject(barComponent, scene)
            verify(!findChild(bar, "slot0")) // standard mode: no button
            probe.setMode("advanced")
            const button = findChild(bar, "slot0")
            compare(button.text, "History")
            verify(button.enabled)
            const file = probe.answerPanelWith("Activitate.csv")
            const asked = probe.panelRequests()
            mouseClick(button)
            compare(probe.panelRequests(), asked + 1)
            tryVerify(() => probe.fileText(file) !== "")
            const lines = probe.fileText(file).split("\n")
            compare(lines[0], "timestamp,type,detail,location")
            compare(lines[1], "2026-03-01 09:00,scanare,\"Scan: 12 folders found\",\"\"")
            compare(lines.length, 8) // the header, six rows and the end after the last line feed
            compare(lines[7], "")
        }
    }
}
