import QtQuick
import QtTest
import Dovane.Ui

// The runner provides the singleton `Model` (a real model) and the context property `probe`.
Item {
    id: scene

    width: 1200
    height: 720

    // positions in the model's enumerations
    readonly property int home: 0
    readonly property int ready: 3
    readonly property int exporting: 8
    readonly property int mainPage: 0
    readonly property int diagnosis: 4

    Component {
        id: rootComponent
        RootView {
            layoutHeight: 720
        }
    }

    TestCase {
        name: "Shell"
        when: windowShown

        function init() {
            probe.setStep(home)
            probe.setMode("standard")
            probe.setRestoring(false)
            probe.goTab("scan")
            probe.setHomePage(mainPage)
            Model.labeling.confirmingApply = false
            Model.titlebarInset = 32
        }

        function makeRoot() {
            return createTemporaryObject(rootComponent, scene)
        }

        // The page on show in the tab area, once the change has settled.
        function page(root) {
            return findChild(root, "tabContent").item
        }

        function test_window_size_follows_the_mode() {
            const root = makeRoot()
            compare(root.width, 900)
            compare(root.height, 688)
            probe.setMode("pro")
            compare(root.width, 1180)
            compare(root.height, 688)
            probe.setMode("advanced")
            compare(root.width, 900)
        }

        function test_each_step_shows_its_screen() {
            const root = makeRoot()
            const screen = findChild(root, "screen")
            compare(screen.item.objectName, "HomeView")
            probe.setStep(exporting)
            compare(screen.item.objectName, "ProgressScreen")
            compare(screen.item.title, "Exporting…")
            probe.setRestoring(true)
            compare(screen.item.objectName, "RestoreScreen")
            probe.setRestoring(false)
            compare(screen.item.objectName, "ProgressScreen")
            probe.setStep(ready)
            compare(screen.item.objectName, "ReadyView")
        }

        function test_confirmation_only_on_the_ready_step() {
            const root = makeRoot()
            const confirmation = findChild(root, "confirmation")
            Model.labeling.confirmingApply = true
            verify(!confirmation.active)
            probe.setStep(ready)
            verify(confirmation.active)
            compare(confirmation.item.objectName, "ApplyConfirm")
        }

        function test_toast_sits_at_the_bottom_centre_and_fades() {
            const root = makeRoot()
            const toast = findChild(root, "toast")
            verify(!toast.visible)
            Model.showToast("Pro mode on")
            tryCompare(toast, "opacity", 1)
            compare(toast.text, "Pro mode on")
            compare(toast.y + toast.height, root.height - 28)
            fuzzyCompare(toast.x + toast.width / 2, root.width / 2, 0.5)
        }

        function test_clicks_pass_through_the_toast() {
            const beneath = createTemporaryQmlObject(
                "import QtQuick; MouseArea { property int clicks: 0; anchors.fill: parent; onClicked: clicks++ }",
                scene)
            const root = makeRoot()
            Model.showToast("Saved")
            const toast = findChild(root, "toast")
            tryCompare(toast, "opacity", 1)
            mouseClick(toast, toast.width / 2, toast.height / 2)
            compare(beneath.clicks, 1)
        }

        function test_tabs_replace_the_page() {
            const root = makeRoot()
            tryVerify(() => page(root) && page(root).objectName === "StartView")
            probe.goTab("history")
            tryVerify(() => page(root).objectName === "HistoryScreen", 2000)
            probe.goTab("export")
            tryVerify(() => page(root).objectName === "ExportPage", 2000)
            probe.goTab("about")
            tryVerify(() => page(root).objectName === "AboutScreen", 2000)
            probe.setHomePage(diagnosis)
            tryVerify(() => page(root).objectName === "diagnosisScroll")
            verify(findChild(page(root), "DiagnosisPage") !== null)
        }

        function test_pro_mode_side_panel_and_overview() {
            const root = makeRoot()
            probe.setMode("pro")
            tryVerify(() => page(root) && page(root).objectName === "ProOverview")
            verify(!findChild(root, "ProSidePanel").visible)
            probe.goTab("export")
            tryVerify(() => page(root).objectName === "ExportPage", 2000)
            tryVerify(() => findChild(root, "ProSidePanel").visible)
            probe.goTab("about")
            probe.setHomePage(diagnosis)
            tryVerify(() => page(root).objectName === "diagnosisScroll", 2000)
            verify(!findChild(root, "ProSidePanel").visible)
        }

        function test_action_bar_slots() {
            const root = makeRoot()
            const bar = findChild(root, "actionBar")
            const scan = findChild(bar, "slot0")
            verify(scan)
            compare(scan.text, "Scan")
            compare(scan.width, 132)
            compare(scan.height, 48)
            compare(scan.mapToItem(bar, 0, 0).x + scan.width, bar.width) // at the trailing end
            verify(!findChild(bar, "slot1"))
            probe.goTab("history")
            verify(!findChild(bar, "slot0")) // standard mode: no slot
            probe.setMode("advanced")
            compare(findChild(bar, "slot0").text, "History")
            compare(findChild(bar, "slot0").help, "Save the history as a CSV file")
            probe.goTab("about")
            verify(!bar.visible)
        }
    }

    Component {
        id: slotComponent
        SlotButton {
            x: 200
            y: 300
            text: "Scan"
        }
    }

    TestCase {
        name: "SlotButton"
        when: windowShown

        function init() {
            mouseMove(scene, 1, 1)
        }

        // The white brightening over the capsule.
        function shine(slot) {
            return slot.background.children[0].color.a
        }

        function test_a_hovered_main_slot_grows_and_brightens() {
            const slot = createTemporaryObject(slotComponent, scene)
            compare(slot.width, 132)
            compare(slot.height, 48)
            compare(slot.background.color, Theme.accent)
            mouseMove(slot, 66, 24)
            tryCompare(slot, "scale", 1.03)
            fuzzyCompare(shine(slot), 0.12, 0.01)
        }

        function test_a_hovered_secondary_slot_grows_without_brightening() {
            const slot = createTemporaryObject(slotComponent, scene, { primary: false })
            compare(slot.background.color, Theme.soft)
            compare(slot.background.border.color, Theme.dash)
            mouseMove(slot, 66, 24)
            tryCompare(slot, "scale", 1.03)
            compare(shine(slot), 0)
        }

        function test_a_disabled_slot_neither_grows_nor_shines() {
            const slot = createTemporaryObject(slotComponent, scene, { enabled: false })
            compare(slot.opacity, 0.4)
            mouseMove(slot, 66, 24)
            wait(200)
            compare(slot.scale, 1)
            compare(shine(slot), 0)
        }

        function test_a_long_title_stays_in_the_slot() {
            const slot = createTemporaryObject(slotComponent, scene,
                { text: "A very long title that cannot fit" })
            compare(slot.width, 132)
            compare(slot.height, 48)
            verify(slot.contentItem.truncated || slot.contentItem.contentWidth <= 108)
        }
    }

    Component {
        id: navComponent
        Item {
            id: holder
            property int runs: 0
            property alias bar: bar
            width: 600
            height: 50
            NavBar {
                id: bar
                anchors.fill: parent
            }
            property NavBtn main: NavBtn { title: "Next"; kind: BigButton.Primary; action: () => holder.runs++ }
            property NavBtn danger: NavBtn { title: "Delete"; kind: BigButton.Primary; danger: true; action: () => holder.runs++ }
            property NavBtn secondary: NavBtn { title: "Back"; action: () => holder.runs++ }
        }
    }

    TestCase {
        name: "NavBar"
        when: windowShown

        function test_return_acts_only_on_a_primary_safe_button() {
            const holder = createTemporaryObject(navComponent, scene)
            holder.bar.rightButton = holder.main
            keyClick(Qt.Key_Return)
            compare(holder.runs, 1)
            holder.main.enabled = false
            keyClick(Qt.Key_Return)
            compare(holder.runs, 1)
            holder.bar.rightButton = holder.danger
            keyClick(Qt.Key_Return)
            compare(holder.runs, 1)
            holder.bar.rightButton = holder.secondary
            keyClick(Qt.Key_Return)
            compare(holder.runs, 1)
            mouseClick(findChild(holder.bar, "right").item)
            compare(holder.runs, 2)
        }

        function test_tab_shows_focus_and_return_stays_with_the_primary_button() {
            const holder = createTemporaryObject(navComponent, scene)
            holder.bar.leftButton = holder.secondary
            holder.bar.rightButton = holder.main
            const left = findChild(holder.bar, "left").item
            const right = findChild(holder.bar, "right").item
            mouseClick(right)
            compare(holder.runs, 1)
            verify(!findChild(right, "focusRing").visible) // a click shows no ring
            left.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(left, "focusRing").visible)
            keyClick(Qt.Key_Tab)
            verify(right.activeFocus)
            verify(!findChild(left, "focusRing").visible)
            verify(findChild(right, "focusRing").visible)
            left.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return) // the default action, wherever the focus is
            compare(holder.runs, 2)
            verify(left.activeFocus)
        }

        function test_styles_and_places() {
            const holder = createTemporaryObject(navComponent, scene)
            compare(holder.bar.height, 50)
            holder.bar.rightButton = holder.danger
            const right = findChild(holder.bar, "right")
            verify(right.item instanceof HoverRedButton)
            tryVerify(() => right.x + right.width === holder.bar.width) // alone, at the trailing end
            holder.bar.rightButton = holder.main
            verify(right.item instanceof BigButton)
            compare(right.item.kind, BigButton.Primary)
        }
    }

    Component {
        id: stripComponent
        TitleStrip {
            width: 900
        }
    }

    TestCase {
        name: "TitleStrip"
        when: windowShown

        function init() {
            probe.setMode("standard")
            Model.modeUnlocked = false
        }

        function test_mode_picker_only_once_unlocked() {
            const strip = createTemporaryObject(stripComponent, scene)
            compare(strip.height, 52)
            compare(findChild(strip, "closeButton").x, 20)
            compare(findChild(strip, "minimizeButton").x, 40)
            compare(findChild(strip, "zoomButton").x, 60)
            compare(strip.menu.count, 1)
            Model.modeUnlocked = true
            compare(strip.menu.count, 2)
            const picker = strip.menu.menuAt(1)
            compare(picker.title, "Working mode")
            compare(picker.count, 3)
            compare(picker.itemAt(2).text, "Pro")
            picker.itemAt(2).triggered()
            compare(probe.storedMode(), "pro")
            verify(picker.itemAt(2).checked)
            Model.modeUnlocked = false
            compare(strip.menu.count, 1)
        }
    }
}
