import QtQuick
import QtTest
import Dovane.Ui

// The scan progress screen on the real model.
Item {
    id: scene

    width: 860
    height: 640

    Component {
        id: viewComponent
        ScanProgressView {
            width: scene.width
            height: scene.height
        }
    }

    TestCase {
        name: "ScanProgressView"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            probe.setProgress(undefined)
            probe.setProgressLabel("")
        }

        function test_before_any_progress_an_ellipsis_and_a_dot() {
            const view = createTemporaryObject(viewComponent, scene)
            const ring = findChild(view, "ring")
            compare(ring.width, 260)
            compare(ring.height, 260)
            compare(findChild(view, "figure").text, "\u2026")
            compare(ring.arc, 0.004)
            compare(findChild(view, "reading").text, "Reading your mailbox")
            compare(findChild(view, "readonly").text, "Read-only. Nothing changes in Outlook.")
            compare(findChild(view, "stop").text, "Stop")
            compare(findChild(view, "stop").height, 44)
        }

        function test_the_figure_follows_and_never_goes_back() {
            const view = createTemporaryObject(viewComponent, scene)
            const feed = findChild(view, "feed")
            const figure = findChild(view, "figure")
            probe.setProgress(0.1)
            compare(figure.text, "0%")
            probe.setProgress(0.5)
            tryVerify(() => feed.value.shown > 0.3, 5000)
            verify(feed.value.shown < 0.5) // moves there, not at once
            compare(figure.text, feed.value.percent + "%")
            compare(findChild(view, "ring").arc, feed.value.shown)
            // The scan after the account read reports from nothing again: the ring holds.
            const held = feed.value.shown
            probe.setProgress(undefined)
            probe.setProgress(0.02)
            wait(300)
            verify(feed.value.shown >= held)
            verify(figure.text !== "\u2026")
        }

        function test_place_line_keeps_its_height_and_joins_folders() {
            const view = createTemporaryObject(viewComponent, scene)
            const place = findChild(view, "place")
            const stop = findChild(view, "stop")
            compare(place.height, 40)
            const stopY = stop.y
            probe.setProgressLabel("Lucru / Inbox / Facturi")
            compare(place.text, "Lucru \u203A Inbox \u203A Facturi")
            compare(place.height, 40)
            compare(stop.y, stopY)
            probe.setProgressLabel("Archive / " + "A very long folder name ".repeat(12) + "/ End")
            tryVerify(() => place.truncated)
            verify(place.width <= 520)
            compare(stop.y, stopY)
            probe.setProgressLabel("")
            compare(place.height, 40)
        }
    }
}
