import QtQuick
import QtTest
import Dovane.Ui

Item {
    id: scene

    width: 400
    height: 200

    MouseArea {
        id: beneath

        property int clicks: 0

        width: 100
        height: 100
        onClicked: clicks++

        ClickFeel {
            id: feel
        }
    }
    Rectangle {
        id: dimmed

        x: 150
        width: 100
        height: 100

        ClickFeel {
            id: dimFeel
            dim: true
        }
    }
    Item {
        id: row

        x: 300
        width: 100
        height: 100

        HoverFill {
            id: fill
            base: "#ff0000"
            hover: "#0000ff"
        }
    }
    ContentColumn {
        id: column

        y: 110
        width: 400
        contentItem: Item {
            implicitHeight: 20
        }
    }

    TestCase {
        name: "Pointer"
        when: windowShown

        function init() {
            mouseMove(scene, 399, 199)
            beneath.enabled = true
            dimmed.enabled = true
            beneath.clicks = 0
            tryCompare(feel, "hovered", false)
            tryCompare(beneath, "scale", 1)
        }

        function test_hover_sets_the_flag_and_clicks_reach_the_control() {
            mouseMove(scene, 50, 50)
            verify(feel.hovered)
            mouseClick(scene, 50, 50)
            compare(beneath.clicks, 1)
            tryCompare(beneath, "scale", 1.04)
            compare(beneath.opacity, 1)
        }

        function test_dim_drops_to_seventy_percent() {
            mouseMove(scene, 200, 50)
            tryCompare(dimmed, "scale", 1.04)
            tryCompare(dimmed, "opacity", 0.7)
        }

        function test_growth_eases_in_over_a_short_time() {
            mouseMove(scene, 50, 50)
            verify(beneath.scale < 1.04, "not at once: " + beneath.scale)
            tryCompare(beneath, "scale", 1.04, 500)
        }

        function test_disabled_tree_neither_grows_nor_dims_but_flags() {
            dimmed.enabled = false
            mouseMove(scene, 200, 50)
            verify(dimFeel.hovered)
            wait(200)
            compare(dimmed.scale, 1)
            compare(dimmed.opacity, 1)
            dimmed.enabled = true // under the pointer: at once, without a new entry
            compare(dimmed.scale, 1.04)
            fuzzyCompare(dimmed.opacity, 0.7, 0.0001)
            dimmed.enabled = false // and back at once
            compare(dimmed.scale, 1)
        }

        function test_hover_fill_swaps_the_background() {
            compare(fill.color, Qt.color("#ff0000"))
            mouseMove(scene, 350, 50)
            tryCompare(fill, "color", Qt.color("#0000ff"))
            mouseMove(scene, 399, 199)
            verify(fill.color.b > 0, "fading back, not at once")
            tryCompare(fill, "color", Qt.color("#ff0000"))
        }

        function test_column_margins() {
            compare(column.contentItem.x, 80)
            compare(column.contentItem.width, 400 - 160)
            column.proSide = true
            compare(column.contentItem.width, 400 - 80 - 28)
            column.proSide = false
        }
    }
}
