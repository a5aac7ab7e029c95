import QtQuick
import QtTest
import Dovane.Ui

Item {
    id: scene

    width: 600
    height: 400

    Component {
        id: iconAction
        IconAction {}
    }
    Component {
        id: accountHeader
        AccountHeader {
            width: 400
        }
    }
    Component {
        id: chevron
        AutoChevron {}
    }
    Component {
        id: signalSpy
        SignalSpy {}
    }

    TestCase {
        name: "AutomationControls"
        when: windowShown

        function make(component, properties) {
            const item = createTemporaryObject(component, scene, properties)
            verify(item)
            return item
        }
        function spyOn(target, signal) {
            return createTemporaryObject(signalSpy, scene, { target: target, signalName: signal })
        }
        function away() {
            mouseMove(scene, 599, 399)
        }
        function init() {
            away()
        }

        function test_icon_button_hover_looks_data() {
            return [
                { tag: "remove", danger: true, ink: Theme.errText, circle: Theme.alpha(Theme.errText, 0.14) },
                { tag: "pen", danger: false, ink: Theme.fg, circle: Theme.soft },
            ]
        }
        function test_icon_button_hover_looks(data) {
            const b = make(iconAction, { system: "pencil", help: "Rename label.", danger: data.danger })
            compare(b.width, 30)
            compare(b.height, 30)
            compare(b.Accessible.name, "Rename label.")
            compare(b.contentItem.color, Theme.mute)
            compare(b.background.color.a, 0)
            mouseMove(b, 15, 15)
            verify(b.hoverFlag)
            compare(b.contentItem.color, data.ink)
            compare(b.background.color, data.circle)
            away()
            verify(!b.hoverFlag)
            compare(b.contentItem.color, Theme.mute)
            compare(b.background.color.a, 0)
        }

        function test_icon_button_runs_its_action() {
            const b = make(iconAction, { system: "xmark", help: "Close" })
            const spy = spyOn(b, "clicked")
            mouseClick(b, 15, 15)
            compare(spy.count, 1)
        }

        function test_plain_header_has_no_arrow_and_ignores_clicks() {
            const h = make(accountHeader, { name: "On this Mac", count: "1,234", access: "On this Mac" })
            const spy = spyOn(h, "toggled")
            compare(h.height, 32)
            verify(!findChild(h, "chevron").visible)
            compare(findChild(h, "accountName").text, "On this Mac")
            compare(findChild(h, "count").text, "1,234")
            compare(h.Accessible.name, "On this Mac")
            mouseClick(h, 200, 16)
            compare(spy.count, 0)
        }

        function test_collapsible_header_turns_its_arrow_and_reports_clicks() {
            const h = make(accountHeader, { name: "Lucru", count: "2", collapsible: true, open: true })
            const spy = spyOn(h, "toggled")
            const arrow = findChild(h, "chevron")
            verify(arrow.visible)
            tryCompare(arrow, "rotation", 90)
            mouseClick(h, 200, 16)
            compare(spy.count, 1)
            h.open = false
            verify(arrow.rotation > 0) // eases out rather than jumping
            tryCompare(arrow, "rotation", 0)
        }

        function test_chevron_keeps_its_place_without_children() {
            const c = make(chevron, { hasKids: false, name: "Inbox" })
            const spy = spyOn(c, "toggled")
            compare(c.width, 18)
            verify(!findChild(c, "chevronButton").visible)
            mouseClick(c, 9, 15)
            compare(spy.count, 0)
            c.hasKids = true
            c.access = "Expand Inbox"
            verify(findChild(c, "chevronButton").visible)
            compare(findChild(c, "chevronButton").Accessible.name, "Expand Inbox")
            mouseClick(c, 9, 15)
            compare(spy.count, 1)
        }
    }
}
