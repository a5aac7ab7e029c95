import QtQuick
import QtTest
import Dovane.Ui

// The label pill in real Qt Quick: its shortened text, its colours by state from the full text,
// its two sizes.
Item {
    width: 600
    height: 200

    Component {
        id: pillOf
        LabelPill {}
    }

    TestCase {
        name: "LabelPill"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        function make(text, state, props) {
            const p = Object.assign({ text: text, pillState: state }, props || {})
            return createTemporaryObject(pillOf, parent, p)
        }
        function shownText(pill) {
            return findChild(pill, "pillText").text
        }

        function test_cut_data() {
            return [
                { tag: "26 whole", text: "abcdefghijklmnopqrstuvwxyz", shown: "abcdefghijklmnopqrstuvwxyz" },
                { tag: "27 cut", text: "abcdefghijklmnopqrstuvwxyza", shown: "abcdefghijklmnopqrstuvwxy…" }
            ]
        }
        function test_cut(data) {
            compare(shownText(make(data.text, "explicit")), data.shown)
        }

        // The row of the colour table is the sum of the full text's UTF-16 units modulo 6:
        // "A" is 65 (row 5); the 27 letters below sum to 2,944 (row 4), while their shortened
        // form would give row 5.
        function test_colours_data() {
            return [
                { tag: "explicit", text: "A", state: "explicit", fill: "#e6e4ee", ink: "#443a74", border: "#e6e4ee" },
                { tag: "inherited", text: "A", state: "inherited", fill: "#f6f3ee", ink: "#443a74", border: "#c5c0dc" },
                { tag: "long text keeps its row", text: "abcdefghijklmnopqrstuvwxyza", state: "explicit", fill: "#eedfd8", ink: "#7a3f2a", border: "#eedfd8" },
                { tag: "fixed ignores the text", text: "A", state: "fixed", fill: "#efebe4", ink: "#6e6a65", border: "#efebe4" },
                { tag: "none ignores the text", text: "abcdefghijklmnopqrstuvwxyza", state: "none", fill: "#f6f3ee", ink: "#6e6a65", border: "#d3ccc1" }
            ]
        }
        function test_colours(data) {
            const pill = make(data.text, data.state)
            compare(String(pill.fillColor), data.fill)
            compare(String(pill.inkColor), data.ink)
            compare(String(pill.borderColor), data.border)
            compare(pill.dashed, data.state === "none")
        }

        function test_sizes() {
            const normal = make("Work", "explicit")
            const compact = make("Work", "explicit", { compact: true })
            compare(normal.height, 28)
            compare(compact.height, 22)
            const empty = make("", "none", { caret: false })
            compare(empty.height, 28)
            compare(empty.width, 24)
        }
    }
}
