import QtQuick
import QtTest
import Dovane.Ui

// The account choice on the real model.
Item {
    id: scene

    width: 860
    height: 520

    Component {
        id: viewComponent
        AccountPickView {
            width: scene.width
            height: scene.height
        }
    }

    TestCase {
        name: "AccountPickView"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
            probe.setErrorText("")
            Model.scan.pickNames = ["Lucru", "Pe acest Mac", "Gmail"]
            probe.setPickSelected([])
        }

        function test_texts_and_the_local_account() {
            const view = createTemporaryObject(viewComponent, scene)
            compare(findChild(view, "title").text, "Which accounts should I scan?")
            compare(findChild(view, "help").text,
                    "Pick one, several or all. The fewer accounts you scan, the faster it is.")
            compare(findChild(view, "count").text, "0 / 3 accounts selected")
            verify(!findChild(view, "scrollBar").visible) // three rows fit
            const local = findChild(view, "account-Pe acest Mac")
            compare(local.text, "On this Mac")
            mouseClick(local)
            compare(probe.pickSelected(), ["Pe acest Mac"])
            verify(local.checked)
            compare(findChild(view, "count").text, "1 / 3 accounts selected")
            mouseClick(local)
            compare(probe.pickSelected(), [])
            verify(!local.checked)
        }

        function test_all_and_none() {
            const view = createTemporaryObject(viewComponent, scene)
            mouseClick(findChild(view, "all"))
            compare(probe.pickSelected(), ["Gmail", "Lucru", "Pe acest Mac"])
            verify(findChild(view, "account-Gmail").checked)
            mouseClick(findChild(view, "all"))
            compare(findChild(view, "count").text, "3 / 3 accounts selected")
            mouseClick(findChild(view, "none"))
            compare(probe.pickSelected(), [])
            verify(!findChild(view, "account-Gmail").checked)
        }

        function test_error_banner_only_with_an_error() {
            const view = createTemporaryObject(viewComponent, scene)
            const banner = findChild(view, "errorBanner")
            verify(!banner.visible)
            probe.setErrorText("Outlook is not running.")
            verify(banner.visible)
            compare(banner.text, "Outlook is not running.")
        }

        function test_a_long_list_scrolls_as_a_whole() {
            const names = []
            for (let i = 0; i < 30; ++i)
                names.push("Account " + i)
            Model.scan.pickNames = names
            const view = createTemporaryObject(viewComponent, scene)
            const scroll = findChild(view, "accountScroll")
            const title = findChild(view, "title")
            const bar = findChild(view, "navBar")
            const count = findChild(view, "count")
            const flick = scroll.contentItem
            tryVerify(() => flick.contentHeight > flick.height)
            tryVerify(() => findChild(view, "scrollBar").visible)
            const titleY = title.mapToItem(view, 0, 0).y
            const barY = bar.mapToItem(view, 0, 0).y
            const countY = count.mapToItem(view, 0, 0).y
            flick.contentY = flick.contentHeight - flick.height
            compare(title.mapToItem(view, 0, 0).y, titleY)
            compare(bar.mapToItem(view, 0, 0).y, barY)
            verify(count.mapToItem(view, 0, 0).y < countY) // the header scrolled with the rows
            verify(bar.mapToItem(view, 0, 0).y + bar.height <= view.height)
        }

        function test_names_are_shown_as_written() {
            Model.scan.pickNames = ["<b>Bold</b>"]
            const view = createTemporaryObject(viewComponent, scene)
            const row = findChild(view, "account-<b>Bold</b>")
            compare(row.contentItem.textFormat, Text.PlainText)
            compare(row.contentItem.text, "<b>Bold</b>")
        }
    }
}
