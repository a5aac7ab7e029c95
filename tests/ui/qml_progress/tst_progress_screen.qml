import QtQuick
import QtTest
import Dovane.Ui

// The generic progress screen on the real model.
Item {
    id: scene

    width: 860
    height: 700

    Component {
        id: screenComponent
        ProgressScreen {
            width: scene.width
            height: scene.height
            title: "Labeling messages…"
            note: "Do not close Outlook while this runs."
            cancelable: true
            anim: "stamps"
        }
    }

    TestCase {
        name: "ProgressScreen"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            probe.setProgress(undefined)
            probe.setProgressLabel("")
        }

        function test_without_a_fraction_a_moving_bar_and_no_empty_line() {
            const screen = createTemporaryObject(screenComponent, scene)
            verify(findChild(screen, "busyBar").visible)
            verify(!findChild(screen, "bar").visible)
            verify(!findChild(screen, "busyLabel").visible)
            compare(findChild(screen, "title").text, "Labeling messages…")
            compare(findChild(screen, "note").text, "Do not close Outlook while this runs.")
            // The reported item shows under the moving bar as reported.
            probe.setProgressLabel("Work / Inbox")
            const label = findChild(screen, "busyLabel")
            verify(label.visible)
            compare(label.text, "Work / Inbox")
            // A fraction brings the bar; losing it again brings back the moving bar.
            probe.setProgress(0)
            verify(findChild(screen, "bar").visible)
            verify(!findChild(screen, "busyBar").visible && !label.visible)
            compare(findChild(findChild(screen, "bar"), "percent").text, "0%")
            compare(findChild(findChild(screen, "bar"), "fill").width, 6)
            probe.setProgress(undefined)
            verify(findChild(screen, "busyBar").visible)
        }

        function test_cancel_row_only_when_cancelable() {
            const screen = createTemporaryObject(screenComponent, scene)
            const row = findChild(screen, "cancelRow")
            verify(row.visible)
            const cancel = findChild(screen, "cancel")
            compare(cancel.height, 44)
            compare(cancel.text, "Cancel")
            compare(row.topPadding, 16)
            mouseClick(cancel) // no engine runs: nothing happens
            screen.cancelable = false
            verify(!row.visible)
        }

        function test_the_card_sits_in_the_content_column_and_grows_with_the_note() {
            const screen = createTemporaryObject(screenComponent, scene)
            const card = findChild(screen, "card")
            tryVerify(() => card.mapToItem(screen, 0, 0).x === 80)
            tryCompare(card, "width", screen.width - 160)
            compare(card.radius, 14)
            const before = card.height
            screen.note = "Do not close Outlook while this runs. ".repeat(20)
            const note = findChild(screen, "note")
            tryVerify(() => card.height > before)
            verify(!note.truncated)
            compare(note.lineCount > 1, true)
        }

        function test_illustration_follows_the_run() {
            const screen = createTemporaryObject(screenComponent, scene)
            const art = findChild(screen, "illustration")
            compare(art.width, 300)
            compare(art.height, 300)
            verify(art.children[0].item instanceof StampAnimation)
            screen.anim = "envelope"
            verify(art.children[0].item instanceof NIconAnimation)
            screen.anim = "export-custom"
            verify(art.children[0].item instanceof ExportFlowAnimation)
            compare(art.children[0].item.kind, "custom")
        }

        function test_each_screen_starts_from_nothing() {
            probe.setProgress(0.8)
            const first = createTemporaryObject(screenComponent, scene)
            const value = findChild(first, "feed").value
            tryVerify(() => value.shown > 0.3, 5000)
            const second = createTemporaryObject(screenComponent, scene)
            compare(findChild(second, "feed").value.shown, 0)
        }
    }
}
