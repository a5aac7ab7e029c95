import QtQuick
import QtTest
import Dovane.Ui

// The bar block drawing a smoothed value fed by the real model's progress.
Item {
    id: scene

    width: 700
    height: 200

    Component {
        id: blockComponent
        Item {
            property alias block: block
            property alias feed: feed
            width: 400
            height: 60
            ProgressFeed {
                id: feed
                model: Model
            }
            ProgressBarBlock {
                id: block
                width: parent.width
                value: feed.value
                label: "Work / Inbox"
            }
        }
    }

    TestCase {
        name: "ProgressBarBlock"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            probe.setProgress(0)
            probe.setProgressLabel("")
        }

        function test_nothing_drawn_is_a_dot_and_zero() {
            const holder = createTemporaryObject(blockComponent, scene)
            const fill = findChild(holder.block, "fill")
            compare(findChild(holder.block, "track").height, 6)
            compare(fill.width, 6)
            compare(fill.height, 6)
            compare(findChild(holder.block, "percent").text, "0%")
            compare(findChild(holder.block, "label").text, "  Work \u203A Inbox")
            holder.block.label = ""
            compare(findChild(holder.block, "label").text, "  ")
            // "/" without blanks belongs to a name
            holder.block.label = "a/b / c"
            compare(findChild(holder.block, "label").text, "  a/b \u203A c")
        }

        function test_fill_follows_the_value_and_never_narrows_below_a_dot() {
            const holder = createTemporaryObject(blockComponent, scene)
            const fill = findChild(holder.block, "fill")
            probe.setProgress(0.42)
            tryVerify(() => holder.feed.value.shown > 0.3, 5000)
            compare(fill.width, Math.max(holder.block.width * holder.feed.value.shown, 6))
            compare(findChild(holder.block, "percent").text, holder.feed.value.percent + "%")
            holder.block.width = 10 // narrower than 6 / shown
            tryCompare(fill, "width", 6)
        }

        function test_a_long_label_is_cut_in_the_middle_and_the_percentage_stays() {
            const holder = createTemporaryObject(blockComponent, scene)
            holder.block.label = "Archive / " + "Very long folder name ".repeat(10) + "/ Last"
            const label = findChild(holder.block, "label")
            tryVerify(() => label.truncated)
            verify(label.width < holder.block.width)
            const percent = findChild(holder.block, "percent")
            verify(percent.visible && percent.width > 0)
            compare(percent.x, 0)
        }
    }
}
