import QtQuick
import QtTest
import Dovane.Ui

// The scan result in the main window's content, after a real scan of a two-account mailbox by
// the stand-in engine: the account headers and rows, collapsing, hiding labeled folders, the
// label menu, the drawer and the expanded row, the runs list, the options switch, by-year
// labeling and the apply confirmation down to config.tsv. The cases run in their order and
// build on each other, as a user's clicks would.
Item {
    id: top
    width: 900
    height: 720

    RootView {
        id: root
        layoutHeight: 720
    }
    ReadyState {
        id: readyState
        model: Model
    }
    Component {
        id: runsOf
        RunsList {}
    }

    TestCase {
        id: tc
        name: "ScanResult"
        when: windowShown

        readonly property string work: "Lucru"
        readonly property string local: "Pe acest Mac"

        function initTestCase() {
            probe.scan()
            tryVerify(() => probe.screen() === "ReadyView", 30000)
        }
        function init() {
            failOnWarning(/.*/)
        }

        function list() {
            return findChild(root, "folderList")
        }
        // The shown row of a folder, or null.
        function rowOf(name, acc) {
            const id = probe.idOf(name, acc)
            const l = list()
            for (let i = 0; i < l.count; ++i) {
                const r = l.itemAtIndex(i)
                if (r !== null && r.folder === id) return r
            }
            return null
        }
        // The row of a folder once the list has built it.
        function row(name, acc) {
            tryVerify(() => rowOf(name, acc) !== null, 5000, name + " is listed")
            return rowOf(name, acc)
        }
        // A control of the open label menu of a folder, or null while the menu is closed.
        function menuItem(name, acc, objectName) {
            const menu = row(name, acc).menu
            return menu && menu.opened ? findChild(menu.contentItem, objectName) : null
        }
        // The same once the menu shows it.
        function menuControl(name, acc, objectName) {
            tryVerify(() => menuItem(name, acc, objectName) !== null, 5000, objectName + " shows")
            return menuItem(name, acc, objectName)
        }
        // The lines of a runs list that show a run.
        function runLines(runs) {
            const out = []
            for (let i = 0; i < runs.children.length; ++i) {
                const c = runs.children[i]
                if (c.text !== undefined && c.text.indexOf("labeled") >= 0) out.push(c.text)
            }
            return out
        }
        function headers() {
            const out = []
            const found = function (item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const c = item.children[i]
                    if (c.objectName === "accountName" && c.visible) out.push(c.text)
                    found(c)
                }
            }
            found(list())
            return out
        }
        function clickOn(item) {
            verify(item !== null && item !== undefined)
            mouseClick(item)
        }
        function openAccount(acc) {
            if (Model.labeling.readyAcc === acc) return
            const l = list()
            const hs = []
            const walk = function (item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const c = item.children[i]
                    if (c.objectName === "accountButton" && c.parent.acc === acc) hs.push(c)
                    walk(c)
                }
            }
            walk(l)
            clickOn(hs[0])
            tryCompare(Model.labeling, "readyAcc", acc)
        }

        function test_1_twoAccountsShowTheirHeadersOnly() {
            compare(Model.labeling.readyAcc, "")
            tryCompare(list(), "count", 0)
            tryVerify(() => headers().join("|") === "On this Mac|Lucru")
            const title = findChild(root, "title")
            // Inbox, Family, Sent and Deleted Items of the local account; Inbox, Projects,
            // Renovation, Quotes, Sent and Deleted Items of Lucru.
            compare(title.text, "10 folders.")
            verify(findChild(root, "scanLine").text.startsWith("Scan finished · 8 messages · "))
        }

        function test_2_openingAnAccountClosesTheOther() {
            openAccount(tc.local)
            tryVerify(() => list().count === 4)
            openAccount(tc.work)
            tryVerify(() => list().count === 5) // Quotes hides in the collapsed Renovation
            compare(headers(), ["On this Mac", "Lucru"])
            compare(findChild(root, "title").text, "6 folders.")
            verify(rowOf("Quotes", tc.work) === null)
        }

        function test_3_rowsFollowTheCollapsedFolders() {
            openAccount(tc.work)
            const chevronOf = name => findChild(row(name, tc.work), "chevron")
            clickOn(chevronOf("Renovation"))
            tryVerify(() => rowOf("Quotes", tc.work) !== null)
            verify(!findChild(row("Quotes", tc.work), "chevron").enabled)
            clickOn(chevronOf("Projects"))
            tryVerify(() => rowOf("Renovation", tc.work) === null && rowOf("Quotes", tc.work) === null)
            clickOn(chevronOf("Projects"))
            // Renovation kept its own state: still open.
            tryVerify(() => rowOf("Quotes", tc.work) !== null)
            compare(rowOf("Quotes", tc.work).depth, 2)
            compare(findChild(row("Projects", tc.work), "name").font.weight, Font.DemiBold)
            compare(findChild(row("Quotes", tc.work), "name").font.weight, Font.Normal)
        }

        function test_4_hidingLabeledFoldersDropsThemNotTheirCount() {
            openAccount(tc.local)
            const hide = findChild(root, "hideLabeled")
            tryCompare(hide, "visible", true)
            compare(hide.text, "Hide folders that already have a label · 1")
            const family = row("Family", tc.local)
            compare(findChild(family, "already").visible, true)
            compare(findChild(family, "pill").enabled, false)
            clickOn(hide)
            tryCompare(Model.labeling, "hideLabeled", true)
            tryVerify(() => rowOf("Family", tc.local) === null)
            compare(findChild(root, "title").text, "4 folders.")
            clickOn(hide)
            tryVerify(() => rowOf("Family", tc.local) !== null)
        }

        function test_5_theMenuOpensFromThePillAndClosesThroughTheModel() {
            openAccount(tc.work)
            const quotes = () => row("Quotes", tc.work)
            const pill = () => findChild(quotes(), "pill")
            clickOn(pill())
            tryCompare(readyState, "menuFor", probe.idOf("Quotes", tc.work))
            tryVerify(() => menuItem("Quotes", tc.work, "option0") !== null)
            // Escape closes it through the model.
            keyClick(Qt.Key_Escape)
            tryCompare(readyState, "menuFor", "")
            // So does a click outside.
            clickOn(pill())
            tryCompare(readyState, "menuFor", probe.idOf("Quotes", tc.work))
            mouseClick(root, 5, 5)
            tryCompare(readyState, "menuFor", "")
            // A second press on the pill closes it.
            clickOn(pill())
            tryCompare(readyState, "menuFor", probe.idOf("Quotes", tc.work))
            clickOn(pill())
            tryCompare(readyState, "menuFor", "")
        }

        function test_6_aChoiceAndATypedNameGoIntoThePlan() {
            openAccount(tc.work)
            const pill = () => findChild(row("Quotes", tc.work), "pill")
            clickOn(pill())
            tryVerify(() => menuItem("Quotes", tc.work, "option1") !== null)
            compare(findChild(menuItem("Quotes", tc.work, "option1"), "title").text, "Renovation")
            clickOn(menuControl("Quotes", tc.work, "option1"))
            tryCompare(readyState, "menuFor", "")
            tryCompare(findChild(pill(), "pillText"), "text", "Renovation")

            // Done takes the draft with its tab, line feed and outer blanks cleaned.
            clickOn(pill())
            tryVerify(() => menuItem("Quotes", tc.work, "addRow") !== null)
            clickOn(menuControl("Quotes", tc.work, "addRow"))
            tryCompare(Model.labeling, "addingLabel", true)
            Model.labeling.draftLabel = "  Offer\taccepted\nnow  "
            clickOn(menuControl("Quotes", tc.work, "doneButton"))
            tryCompare(readyState, "menuFor", "")
            tryCompare(findChild(pill(), "pillText"), "text", "Offer accepted now")

            // Blanks alone: Done does nothing and the form stays.
            clickOn(pill())
            clickOn(menuControl("Quotes", tc.work, "addRow"))
            Model.labeling.draftLabel = "   "
            clickOn(menuControl("Quotes", tc.work, "doneButton"))
            compare(Model.labeling.addingLabel, true)
            compare(readyState.menuFor, probe.idOf("Quotes", tc.work))

            // Return in the field, after the field took the keyboard by itself, takes the name
            // and never reaches the apply confirmation. Empty, the field shows its placeholder.
            Model.labeling.draftLabel = ""
            const field = menuControl("Quotes", tc.work, "nameField")
            tryCompare(field, "activeFocus", true)
            const placeholder = findChild(field, "placeholder")
            compare(placeholder.visible, true)
            compare(placeholder.text, "e.g. Offer accepted")
            verify(placeholder.contentWidth > 0)
            keyClick("Z")
            compare(placeholder.visible, false)
            keyClick("e")
            keyClick(Qt.Key_Return)
            tryCompare(readyState, "menuFor", "")
            tryCompare(findChild(pill(), "pillText"), "text", "Ze")
            compare(Model.labeling.confirmingApply, false)

            // Cancel closes the whole menu and drops the draft.
            clickOn(pill())
            clickOn(menuControl("Quotes", tc.work, "addRow"))
            Model.labeling.draftLabel = "Dropped"
            clickOn(menuControl("Quotes", tc.work, "cancelButton"))
            tryCompare(readyState, "menuFor", "")
            compare(Model.labeling.draftLabel, "")
            compare(findChild(pill(), "pillText").text, "Ze")
        }

        function test_7_theDrawerShowsAFoldersCountsInTheStandardMode() {
            probe.setMode("standard")
            openAccount(tc.work)
            clickOn(findChild(row("Projects", tc.work), "nameButton"))
            tryCompare(readyState, "drawer", probe.idOf("Projects", tc.work))
            const drawer = () => findChild(root, "drawer")
            tryVerify(() => drawer() !== null)
            compare(findChild(drawer(), "drawerName").text, "Projects")
            compare(findChild(drawer(), "drawerPath").visible, false)
            clickOn(findChild(row("Quotes", tc.work), "nameButton"))
            tryCompare(readyState, "drawer", probe.idOf("Quotes", tc.work))
            tryCompare(findChild(drawer(), "drawerPath"), "text", "Projects › Renovation › Quotes")
            const slot = findChild(root, "drawerSlot")
            tryCompare(slot, "x", slot.parent.width - slot.width)
            clickOn(findChild(drawer(), "closeButton"))
            tryCompare(readyState, "drawer", "")
        }

        function test_7a_theOpenDrawerTakesTheClicksOnIt() {
            probe.setMode("standard")
            openAccount(tc.work)
            const quotes = probe.idOf("Quotes", tc.work)
            if (readyState.drawer !== quotes)
                clickOn(findChild(row("Quotes", tc.work), "nameButton"))
            tryCompare(readyState, "drawer", quotes)
            const slot = findChild(root, "drawerSlot")
            tryCompare(slot, "x", slot.parent.width - slot.width)
            const drawer = findChild(root, "drawer")
            // Empty spots of the drawer over each row: over its name and over its label pill.
            for (const name of ["Inbox", "Projects", "Renovation", "Sent Items", "Deleted Items"]) {
                const r = row(name, tc.work)
                const pill = findChild(r, "pill")
                const y = drawer.mapFromItem(r, 0, 22).y
                for (const x of [drawer.mapFromItem(pill, pill.width / 2, 0).x, drawer.width - 8]) {
                    mouseClick(drawer, x, y)
                    compare(readyState.drawer, quotes, name + " at " + x)
                    compare(readyState.menuFor, "", name + " at " + x)
                }
            }
            Model.labeling.toggleDrawer(quotes)
            tryCompare(readyState, "drawer", "")
        }

        function test_8_switchingModesKeepsMenuDrawerAndExpandedRow() {
            probe.setMode("standard")
            openAccount(tc.work)
            clickOn(findChild(row("Projects", tc.work), "nameButton"))
            const projects = probe.idOf("Projects", tc.work)
            tryCompare(readyState, "drawer", projects)
            probe.setMode("advanced")
            compare(readyState.drawer, projects)
            clickOn(findChild(row("Renovation", tc.work), "nameButton"))
            const renovation = probe.idOf("Renovation", tc.work)
            tryCompare(readyState, "expanded", renovation)
            // Quotes' pill lies under the open drawer, which takes the clicks on it.
            const quotes = probe.idOf("Quotes", tc.work)
            Model.labeling.openMenu(quotes)
            tryCompare(readyState, "menuFor", quotes)
            probe.setMode("pro")
            probe.setMode("standard")
            compare(readyState.menuFor, quotes)
            compare(readyState.drawer, projects)
            compare(readyState.expanded, renovation)
            // The rebuilt row shows its menu again.
            tryVerify(() => menuItem("Quotes", tc.work, "option0") !== null)
            Model.labeling.closeMenu()
            Model.labeling.toggleDrawer(projects)
        }

        function test_9_theExpandedRowShowsReadingThenTheMessages() {
            probe.setMode("advanced")
            openAccount(tc.work)
            const inbox = () => row("Inbox", tc.work)
            if (readyState.expanded !== "") Model.labeling.rowTap(readyState.expanded)
            clickOn(findChild(inbox(), "nameButton"))
            const note = () => findChild(inbox(), "previewNote")
            tryVerify(() => note() !== null)
            compare(findChild(inbox(), "previewTitle").text, "Preview · 2 messages")
            tryVerify(() => findChild(inbox(), "previewNote").visible === false, 20000)
            compare(findChild(inbox(), "previewRows").count, 2)
            compare(findChild(inbox(), "labelLine").text, "Label: Inbox · 2 to label")

            // A folder with no messages of its own is empty at once, without the engine.
            const deleted = () => row("Deleted Items", tc.work)
            clickOn(findChild(deleted(), "nameButton"))
            tryCompare(readyState, "expanded", probe.idOf("Deleted Items", tc.work))
            compare(findChild(deleted(), "previewNote").text, Model.t("adv.empty"))
            compare(findChild(deleted(), "previewTitle").text, "Preview · 0 messages")
            clickOn(findChild(deleted(), "nameButton"))
        }

        function test_a_aFailedReadIsShownAndReadAgain() {
            probe.setMode("advanced")
            openAccount(tc.local)
            probe.setFaults("preview\trefuse\tnot-running\n")
            const inbox = () => row("Inbox", tc.local)
            clickOn(findChild(inbox(), "nameButton"))
            tryCompare(readyState, "expanded", probe.idOf("Inbox", tc.local))
            tryCompare(findChild(inbox(), "previewNote"), "text", Model.t("adv.readFail"), 20000)
            probe.setFaults("")
            clickOn(findChild(inbox(), "nameButton"))
            tryCompare(readyState, "expanded", "")
            clickOn(findChild(inbox(), "nameButton"))
            compare(findChild(inbox(), "previewNote").text, "Reading…")
            tryVerify(() => findChild(inbox(), "previewRows").count === 1, 20000)
            clickOn(findChild(inbox(), "nameButton"))
        }

        function test_b_theRunsListShowsTheNewestRunsFirst() {
            let runs = ""
            for (let i = 1; i <= 5; ++i)
                runs += "2025-01-0" + i + " 10:00\t77\tLucru\tX\t" + i + "\t3\tauto\n"
            probe.writeRuns(runs)
            const three = createTemporaryObject(runsOf, top, { fid: "77", acc: "Lucru" })
            compare(findChild(three, "title").visible, true)
            compare(runLines(three), ["Jan 5, 10:00 — 5 labeled · 3 s",
                                             "Jan 4, 10:00 — 4 labeled · 3 s",
                                             "Jan 3, 10:00 — 3 labeled · 3 s"])
            const ten = createTemporaryObject(runsOf, top, { fid: "77", acc: "Lucru", limit: 10, title: false })
            compare(findChild(ten, "title").visible, false)
            compare(runLines(ten).length, 5)
            const none = createTemporaryObject(runsOf, top, { fid: "78", acc: "Lucru", title: false })
            compare(findChild(none, "none").visible, true)
        }

        function test_c_theOptionsSwitchIsStoredAndShowsTheYearBoxes() {
            probe.setMode("standard")
            openAccount(tc.work)
            const box = () => findChild(row("Inbox", tc.work), "byYears")
            compare(Model.showYearOptions, false)
            compare(box().visible, false)
            const sw = findChild(root, "optionsSwitch")
            mouseClick(sw, 40, 40) // anywhere in its square
            tryCompare(Model, "showYearOptions", true)
            compare(probe.stored("scanOptions"), "1")
            tryCompare(box(), "visible", true)
            compare(findChild(row("Projects", tc.work), "byYears").visible, false) // no role
            compare(findChild(row("Sent Items", tc.work), "byYears").visible, false) // no years
        }

        function test_cc_dryRunBannerShowsOutsideTheStandardModeUntilDismissed() {
            probe.setMode("advanced")
            openAccount(tc.work)
            clickOn(findChild(root, "simulateLink"))
            tryVerify(() => probe.screen() === "ReadyView" && readyState.simText !== "", 30000)
            tryCompare(findChild(root, "simBanner"), "visible", true)
            verify(findChild(root, "simText").text.startsWith("Dry run: it would label "))
            probe.setMode("standard")
            tryCompare(findChild(root, "simBanner"), "visible", false)
            verify(findChild(root, "simulateLink").visible === false)
            probe.setMode("advanced")
            tryCompare(findChild(root, "simBanner"), "visible", true)
            clickOn(findChild(root, "dismissLink"))
            tryCompare(findChild(root, "simBanner"), "visible", false)
            compare(readyState.simText, "")
        }

        function test_d_byYearsGoesFromTheBoxToAYRowInTheConfiguration() {
            probe.setMode("standard")
            openAccount(tc.work)
            const inbox = () => row("Inbox", tc.work)
            clickOn(findChild(inbox(), "byYears"))
            tryCompare(findChild(inbox(), "yearLine"), "text", "Inbox 2023 · Inbox 2022")
            // Switched off, the box stays on the marked folder.
            mouseClick(findChild(root, "optionsSwitch"))
            tryCompare(Model, "showYearOptions", false)
            compare(probe.stored("scanOptions"), "0")
            compare(findChild(inbox(), "byYears").visible, true)

            // Apply asks first; Escape and the dimmed background cancel without writing.
            const before = probe.configRows()
            clickOn(findChild(root, "applyButton"))
            tryCompare(Model.labeling, "confirmingApply", true)
            const confirm = () => findChild(root, "ApplyConfirm")
            tryVerify(() => confirm() !== null)
            verify(findChild(confirm(), "body").text.indexOf("new in Outlook") > 0)
            keyClick(Qt.Key_Escape)
            tryCompare(Model.labeling, "confirmingApply", false)
            clickOn(findChild(root, "applyButton"))
            tryVerify(() => confirm() !== null)
            mouseClick(findChild(confirm(), "dim"), 10, 10)
            tryCompare(Model.labeling, "confirmingApply", false)
            compare(probe.configRows(), before)

            // Return applies.
            clickOn(findChild(root, "applyButton"))
            tryVerify(() => confirm() !== null)
            keyClick(Qt.Key_Return)
            tryVerify(() => probe.screen() === "DoneView", 30000)
            const id = probe.idOf("Inbox", tc.work)
            verify(probe.configRows().some(r => r.startsWith("Y|Lucru|" + id + "|")),
                   probe.configRows().join(";"))
        }
    }
}
