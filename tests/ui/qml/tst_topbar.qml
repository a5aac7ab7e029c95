import QtQuick
import QtTest
import Dovane.Ui

// The runner provides the singleton `Model` (a real model) and the context property `probe`.
Item {
    id: scene

    width: 1000
    height: 100

    Component {
        id: barComponent
        TopBar {
            width: 1000
        }
    }

    TestCase {
        name: "TopBar"
        when: windowShown

        function init() {
            probe.setMode("standard")
            probe.setRestoring(false)
            probe.goTab("scan")
        }

        function pillMatches(bar, tabName) {
            const pill = findChild(bar, "pill")
            const tab = findChild(bar, "tab-" + tabName)
            const row = findChild(bar, "buttons")
            return pill.visible && pill.x === tab.x + row.x && pill.y === tab.y + row.y
                && pill.width === tab.width && pill.height === tab.height
        }

        function test_geometry_and_pill_under_the_active_tab() {
            const bar = createTemporaryObject(barComponent, scene)
            compare(bar.height, 56)
            const capsule = findChild(bar, "capsule")
            tryCompare(capsule, "height", 40)
            fuzzyCompare(capsule.x, (bar.width - capsule.width) / 2, 0.5) // centred to whole pixels
            tryVerify(() => pillMatches(bar, "scan"))
        }

        function test_choosing_a_tab_moves_the_pill() {
            const bar = createTemporaryObject(barComponent, scene)
            tryVerify(() => pillMatches(bar, "scan"))
            tryVerify(() => findChild(bar, "track").placed) // settled before the user chooses
            const history = findChild(bar, "tab-history")
            mouseClick(history)
            verify(history.active)
            verify(!pillMatches(bar, "history") || Motion.reduce) // it glides
            tryVerify(() => pillMatches(bar, "history"), 2000)
            mouseClick(findChild(bar, "tab-scan"))
            tryVerify(() => pillMatches(bar, "scan"), 2000)
        }

        function test_disabled_tabs_fade_except_the_active_one() {
            const bar = createTemporaryObject(barComponent, scene)
            probe.setRestoring(true)
            const scan = findChild(bar, "tab-scan")
            const about = findChild(bar, "tab-about")
            verify(!about.enabled)
            compare(scan.opacity, 1)
            compare(about.opacity, 0.55)
            mouseMove(about, about.width / 2, about.height / 2)
            verify(about.hoverFlag)
            compare(about.contentItem.color, Theme.mute) // no hover colour while disabled
            mouseClick(about)
            verify(scan.active)
            probe.setRestoring(false)
            compare(about.opacity, 1)
            mouseMove(about, about.width / 2 + 1, about.height / 2)
            compare(about.contentItem.color, Theme.fg) // at once
        }

        function test_mode_chip_only_outside_standard() {
            const bar = createTemporaryObject(barComponent, scene)
            const chip = findChild(bar, "modeChip")
            verify(!chip.visible)
            const capsuleX = findChild(bar, "capsule").x
            probe.setMode("pro")
            verify(chip.visible)
            compare(chip.x + chip.width, bar.width - 20)
            compare(findChild(bar, "capsule").x, capsuleX)
        }
    }
}
