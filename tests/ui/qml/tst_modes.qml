import QtQuick
import QtTest
import Dovane.Ui

// The runner provides the singleton `Model` (a real model) and the context property `probe`.
Item {
    id: scene

    width: 600
    height: 200

    Component {
        id: chipComponent
        ModeChip {}
    }
    Component {
        id: rowComponent
        WorkingModeRow {
            width: 600
        }
    }

    TestCase {
        name: "Modes"
        when: windowShown

        function init() {
            probe.setMode("standard")
        }

        function test_chip_names_the_mode() {
            const chip = createTemporaryObject(chipComponent, scene)
            compare(chip.height, 28)
            probe.setMode("advanced")
            compare(findChild(chip, "modeName").text, "Advanced")
            compare(chip.Accessible.name, "Working mode: Advanced")
            probe.setMode("pro")
            compare(findChild(chip, "modeName").text, "Pro")
            tryCompare(chip, "width", findChild(chip, "modeName").implicitWidth + 7 + 6 + 24)
        }

        function test_row_chooses_and_follows() {
            const row = createTemporaryObject(rowComponent, scene)
            const pro = findChild(row, "option-pro")
            const standard = findChild(row, "option-standard")
            compare(pro.height, 36)
            verify(standard.current)
            compare(standard.Accessible.name, "Standard mode, selected")
            compare(pro.Accessible.name, "Pro mode")
            mouseClick(pro)
            verify(pro.current)
            compare(probe.storedMode(), "pro")
            compare(pro.background.color, Theme.accent)
            compare(pro.contentItem.color, Theme.onacc)
            mouseClick(standard)
            compare(probe.storedMode(), "standard")
            verify(!pro.current)
        }
    }
}
