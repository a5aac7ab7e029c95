import QtQuick
import QtTest
import Dovane.Ui

// A user starts a scan from the start page, ticks two of the three accounts, watches the scan
// and stops it; the stand-in engine scans the prepared mailbox.
Item {
    id: scene

    width: 900
    height: 720

    Component {
        id: rootComponent
        RootView {
            layoutHeight: 720
        }
    }

    TestCase {
        name: "ScanJourney"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
        }

        function screenOf(root) {
            return findChild(root, "screen").item
        }
        // Waits until the step's screen is `name` (the one before it may be gone meanwhile).
        function waitForScreen(root, name, timeout) {
            tryVerify(() => screenOf(root) !== null && screenOf(root).objectName === name, timeout,
                      "screen " + name)
            return screenOf(root)
        }
        function navButton(view, side) {
            return findChild(findChild(view, "navBar"), side).item
        }

        function test_scan_choose_watch_and_stop() {
            const root = createTemporaryObject(rootComponent, scene)
            compare(screenOf(root).objectName, "HomeView")
            const scanSlot = findChild(root, "slot0")
            compare(scanSlot.text, Model.t("start.scan"))
            mouseClick(scanSlot)

            const pick = waitForScreen(root, "AccountPickView", 20000)
            compare(findChild(pick, "account-Pe acest Mac").text, "On this Mac")
            mouseClick(findChild(pick, "none"))
            verify(!navButton(pick, "right").enabled)
            mouseClick(findChild(pick, "account-C"))
            mouseClick(findChild(pick, "account-A"))
            compare(findChild(pick, "count").text, "2 / 3 accounts selected")
            verify(navButton(pick, "right").enabled)
            mouseClick(navButton(pick, "right"))
            compare(probe.storedChoice(), "A|C")

            const scan = waitForScreen(root, "ScanProgressView", 5000)
            const feed = findChild(scan, "feed")
            // The engine reports its first step: the scan runs.
            tryVerify(() => feed.known, 20000)
            verify(findChild(scan, "figure").text.endsWith("%"))
            mouseClick(findChild(scan, "stop"))

            waitForScreen(root, "HomeView", 20000)
            const lines = probe.history()
            compare(lines[lines.length - 1], "canceled|scan")
        }
    }
}
