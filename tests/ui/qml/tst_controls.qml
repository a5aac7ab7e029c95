import QtQuick
import QtQuick.Layouts
import QtTest
import Dovane.Ui

Item {
    id: scene

    width: 800
    height: 600

    Component {
        id: chip
        ChipButton {}
    }
    Component {
        id: link
        TextLink {}
    }
    Component {
        id: card
        Card {
            width: 300
            contentItem: Item {
                implicitWidth: 100
                implicitHeight: 50
            }
        }
    }
    Component {
        id: dot
        StatusDot {}
    }
    Component {
        id: banner
        ErrorBanner {}
    }
    Component {
        id: big
        BigButton {}
    }
    Component {
        id: hoverRed
        HoverRedButton {}
    }
    Component {
        id: pill
        PillButton {}
    }
    Component {
        id: tab
        TabPill {}
    }
    Component {
        id: wide
        WideButton {}
    }
    Component {
        id: outline
        OutlinePill {}
    }
    Component {
        id: primary
        PrimaryPill {}
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function make(component, properties) {
            const item = createTemporaryObject(component, scene, properties)
            verify(item)
            return item
        }
        function away() {
            mouseMove(scene, 799, 599)
        }
        function init() {
            away()
        }

        function test_chip_widths_data() {
            return [
                { tag: "fixed, short title", title: "Open", fixed: 120, width: 148 },
                { tag: "fixed, long title", title: "Show the export folder in the file manager", fixed: 120, width: 148 },
            ]
        }
        function test_chip_widths(data) {
            const c = make(chip, { text: data.title, fixedWidth: data.fixed })
            compare(c.width, data.width)
            compare(c.height, c.contentItem.implicitHeight + 14)
        }

        function test_chip_hugs_its_title_and_uses_the_platform_accent() {
            const c = make(chip, { text: "Open" })
            compare(c.width, c.contentItem.implicitWidth + 28)
            compare(c.contentItem.color, Theme.systemAccent)
        }

        function test_chip_hover_look_even_while_disabled() {
            const c = make(chip, { text: "Open", enabled: false })
            mouseMove(c, c.width / 2, c.height / 2)
            verify(c.hoverFlag)
            tryCompare(c, "scale", 1.03)
            fuzzyCompare(c.background.color.a, c.tint.a * 0.22, 0.01)
        }

        function test_link_band_is_clickable() {
            const l = make(link, { text: "Learn more" })
            const spy = createTemporaryObject(signalSpy, scene, { target: l, signalName: "clicked" })
            compare(l.height, 44)
            compare(l.contentItem.color, Theme.accent)
            compare(l.contentItem.font.pixelSize, 15)
            mouseClick(l, l.width / 2, 2)
            mouseClick(l, 1, 42)
            compare(spy.count, 2)
        }

        function test_link_underlines_and_dims_at_once_when_hovered() {
            const l = make(link, { text: "Learn more" })
            mouseMove(l, 5, 22)
            verify(l.contentItem.font.underline)
            compare(l.opacity, 0.8)
            away()
            verify(!l.contentItem.font.underline)
            compare(l.opacity, 1)
        }

        function test_card_padding_and_fill() {
            const c = make(card)
            compare(c.height, 50 + 32)
            compare(c.contentItem.x, 16)
            compare(c.contentItem.y, 16)
            compare(c.Layout.fillHeight, false)
            c.fill = true
            compare(c.Layout.fillHeight, true)
        }

        function test_dot_halo_data() {
            return [
                { tag: "ok", state: "ok", pulse: true, reduce: false, halo: true },
                { tag: "ok without pulse", state: "ok", pulse: false, reduce: false, halo: false },
                { tag: "ok, reduced motion", state: "ok", pulse: true, reduce: true, halo: false },
                { tag: "warn", state: "warn", pulse: true, reduce: false, halo: false },
                { tag: "idle", state: "idle", pulse: true, reduce: false, halo: false },
            ]
        }
        function test_dot_halo(data) {
            const d = make(dot, { dotState: data.state, pulse: data.pulse, reduceMotion: data.reduce })
            compare(d.width, 14)
            compare(d.height, 14)
            compare(findChild(d, "halo").visible, data.halo)
            compare(findChild(d, "core").width, 10)
            if (data.halo) {
                tryVerify(() => d.phase > 0, 2000)
            } else {
                wait(100)
                compare(d.phase, 0)
            }
        }

        function test_dot_restarts_after_ok_warn_ok() {
            const d = make(dot, { dotState: "ok" })
            tryVerify(() => d.phase > 0.2, 2000)
            d.dotState = "warn"
            compare(d.phase, 0)
            verify(!findChild(d, "halo").visible)
            compare(findChild(d, "core").color, Theme.warnDot)
            wait(100)
            compare(d.phase, 0)
            d.dotState = "ok"
            compare(d.phase, 0) // from the dot's own size
            verify(findChild(d, "halo").visible)
            tryVerify(() => d.phase > 0, 1000)
        }

        function test_banner_tones() {
            const warn = make(banner, { text: "Careful" })
            compare(warn.toneColor, Theme.warnText)
            const ok = make(banner, { text: "Fine", tone: Tone.Ok })
            compare(ok.toneColor, Theme.okText)
            compare(ok.children[0].text, warn.children[0].text) // the same triangle
            const err = make(banner, { text: "Broken", tone: Tone.Err })
            verify(err.children[0].text !== warn.children[0].text)
        }

        function test_banner_wraps_and_grows() {
            const b = make(banner, { width: 220, text: "Short" })
            const single = b.height
            b.text = "A long message that cannot fit on one line of a narrow banner and so it wraps onto several lines"
            const message = findChild(b, "message")
            verify(message.lineCount > 2)
            verify(b.height > single + 20)
            compare(message.truncated, false)
        }

        function test_sizes_data() {
            return [
                { tag: "BigButton", component: big, props: {}, width: 150, height: 50 },
                { tag: "HoverRedButton", component: hoverRed, props: {}, width: 150, height: 50 },
                { tag: "WideButton", component: wide, props: {}, height: 38 },
                { tag: "OutlinePill", component: outline, props: {}, height: 36 },
                { tag: "OutlinePill 28", component: outline, props: { pillHeight: 28 }, height: 28 },
                { tag: "PrimaryPill", component: primary, props: {}, height: 48 },
                { tag: "PrimaryPill compact", component: primary, props: { compact: true }, height: 36 },
            ]
        }
        function test_sizes(data) {
            const props = Object.assign({ text: "Go" }, data.props)
            const b = make(data.component, props)
            if (data.width !== undefined)
                compare(b.width, data.width)
            compare(b.height, data.height)
        }

        function test_disabled_look_data() {
            return [
                { tag: "BigButton", component: big, opacity: 0.4 },
                { tag: "HoverRedButton", component: hoverRed, opacity: 0.4 },
                { tag: "WideButton", component: wide, opacity: 0.4 },
                { tag: "PrimaryPill", component: primary, opacity: 0.4 },
                { tag: "PillButton", component: pill, opacity: 1 },
                { tag: "OutlinePill", component: outline, opacity: 1 },
            ]
        }
        function test_disabled_look(data) {
            const b = make(data.component, { text: "Go", enabled: false })
            compare(b.opacity, data.opacity)
            mouseMove(b, b.width / 2, b.height / 2)
            verify(b.hoverFlag) // the flag still follows the pointer
            wait(200)
            compare(b.scale, 1)
            compare(b.h, 0)
        }

        function test_press_changes_at_once() {
            const b = make(big, { text: "Continue" })
            mouseMove(b, 75, 25)
            tryCompare(b, "scale", 1.03)
            mousePress(b, 75, 25)
            compare(b.scale, 0.98)
            compare(b.opacity, 0.8)
            mouseRelease(b, 75, 25)
            compare(b.scale, 1.03)
            compare(b.opacity, 1)
        }

        function test_hover_eases_in_over_a_short_time() {
            const b = make(big, { text: "Continue", kind: BigButton.Secondary })
            mouseMove(b, 75, 25)
            verify(b.scale < 1.03, "not at once: " + b.scale) // the easing has only begun
            tryCompare(b, "scale", 1.03, 500)
        }

        function test_tab_pill_grows_while_disabled() {
            const t = make(tab, { text: "Work", enabled: false })
            mouseMove(t, t.width / 2, t.height / 2)
            tryCompare(t, "scale", 1.04)
            compare(t.opacity, 1)
        }

        function test_caution_pill_colours() {
            const p = make(primary, { text: "Delete", compact: true, caution: true })
            compare(p.height, 36)
            compare(p.contentItem.font.pixelSize, 15)
            compare(p.contentItem.color, Qt.rgba(27 / 255, 16 / 255, 0, 1))
            compare(p.background.color, Theme.warnDot)
        }

        function test_click_anywhere_in_the_shape() {
            const b = make(big, { text: "Continue" })
            const spy = createTemporaryObject(signalSpy, scene, { target: b, signalName: "clicked" })
            mouseClick(b, 3, 25)   // padding beside the label
            mouseClick(b, 75, 47)  // below it
            compare(spy.count, 2)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
