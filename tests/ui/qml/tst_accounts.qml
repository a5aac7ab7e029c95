import QtQuick
import QtTest
import Dovane.Ui

Item {
    id: scene

    width: 800
    height: 300

    Component {
        id: pillsComponent
        AccountPills {}
    }
    Component {
        id: tabsComponent
        AccountTabs {
            width: 400
            height: 40
        }
    }

    TestCase {
        name: "Accounts"
        when: windowShown

        function pillUnder(view, name) {
            const pill = findChild(view, "pill")
            const slot = findChild(view, "pill-" + name)
            return pill.visible && pill.x === slot.x + 3 && pill.width === slot.width
        }

        function test_strip_up_to_four_menu_from_five() {
            const view = createTemporaryObject(pillsComponent, scene,
                                               { accounts: ["a", "b", "c", "d"], active: "b" })
            verify(findChild(view, "strip").visible)
            verify(!findChild(view, "menuFace").visible)
            compare(view.height, 36)
            tryVerify(() => pillUnder(view, "b"))
            view.accounts = ["a", "b", "c", "d", "e"]
            verify(!findChild(view, "strip").visible)
            verify(findChild(view, "menuFace").visible)
            compare(findChild(view, "menu").count, 5)
            compare(findChild(view, "faceText").text, "b")
        }

        function test_choosing_a_pill_sets_active() {
            const view = createTemporaryObject(pillsComponent, scene,
                                               { accounts: ["Work", "Home"], active: "Work" })
            const home = findChild(view, "pill-Home")
            tryCompare(home, "width", home.contentItem.implicitWidth + 32)
            compare(home.height, 30)
            mouseClick(home)
            compare(view.active, "Home")
            verify(home.current)
            compare(home.contentItem.color, Theme.fg)
            tryVerify(() => pillUnder(view, "Home"), 2000)
        }

        function test_unmatched_or_empty() {
            const view = createTemporaryObject(pillsComponent, scene,
                                               { accounts: ["a", "b"], active: "zzz" })
            wait(20)
            verify(!findChild(view, "pill").visible)
            verify(!findChild(view, "pill-a").current && !findChild(view, "pill-b").current)
            view.accounts = []
            tryCompare(findChild(view, "strip"), "width", 6) // only the inset
            view.accounts = ["a", "b", "c", "d", "e", "f"]
            view.active = ""
            verify(!findChild(view, "faceText").visible) // only the chevron
        }

        function test_badges() {
            const counts = { "Work": 0, "Home": 3 }
            const view = createTemporaryObject(tabsComponent, scene, {
                accounts: ["Work", "Home"], active: "Home", badge: name => counts[name] })
            const work = findChild(view, "account-Work")
            const home = findChild(view, "account-Home")
            verify(!findChild(work, "badge").visible)
            const badge = findChild(home, "badge")
            verify(badge.visible)
            compare(badge.color, Qt.rgba(1, 1, 1, 0.28))
            verify(home.selected && !work.selected)
            mouseClick(work)
            compare(view.active, "Work")
            compare(badge.color, Theme.alpha(Theme.accent, 0.18))
        }

        function test_tabs_scroll_sideways() {
            const names = []
            for (let i = 0; i < 12; ++i)
                names.push("Account number " + i)
            const view = createTemporaryObject(tabsComponent, scene, { accounts: names, active: names[0] })
            verify(view.contentWidth > view.width)
            compare(view.flickableDirection, Flickable.HorizontalFlick)
        }
    }
}
