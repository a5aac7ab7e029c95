import QtQuick
import QtTest
import Dovane.Ui

// The building blocks of the pro side panel and the about tab's section list in it.
// The runner provides the singleton `Model` (a real model).
Item {
    id: scene

    width: 500
    height: 600

    Component {
        id: cardComponent
        ProSideCard {
            title: "Selected line"
            ProKV { objectName: "plain"; k: "When"; v: "2026-03-10 09:15" }
            ProKV { objectName: "warned"; k: "Status"; v: "Interrupted"; color: Theme.warnText }
        }
    }
    Component {
        id: longComponent
        ProSideCard {
            title: "Selected export"
            ProKV {
                objectName: "long"
                k: "Location"
                v: "/home/ana/Documents/Dovane Exports/Work/Projects/Clients/2024/Archive/Folder/Sub/Deeper/Yet deeper/Dovane-Export_2026-03-10_0915"
            }
        }
    }
    Component {
        id: navComponent
        ProAboutNav {}
    }

    TestCase {
        name: "ProSide"
        when: windowShown

        function init() {
            Model.aboutSection = 0
        }

        function test_a_card_spans_the_panel_with_its_content_inset() {
            const card = createTemporaryObject(cardComponent, scene)
            compare(card.width, 330)
            compare(card.radius, 14)
            compare(card.color, Theme.soft)
            const title = findChild(card, "cardTitle")
            compare(title.text, "Selected line")
            compare(title.color, Theme.mute)
            compare(title.font.pixelSize, 13)
            const plain = findChild(card, "plain")
            compare(plain.mapToItem(card, 0, 0).x, 16)
            compare(plain.width, 298)
            // 10 below the title
            compare(plain.y, title.y + title.height + 10)
            compare(card.height, card.children[0].height + 32)
        }

        function test_a_value_without_a_colour_is_in_the_text_colour() {
            const card = createTemporaryObject(cardComponent, scene)
            compare(findChild(findChild(card, "plain"), "value").color, Theme.fg)
            compare(findChild(findChild(card, "warned"), "value").color, Theme.warnText)
            compare(findChild(findChild(card, "plain"), "value").lineCount, 1)
            compare(findChild(findChild(card, "plain"), "key").font.pixelSize, 12)
        }

        function test_a_long_value_is_cut_in_its_middle_on_three_lines() {
            const card = createTemporaryObject(longComponent, scene)
            const kv = findChild(card, "long")
            const value = findChild(kv, "value")
            verify(value.lineCount <= 3)
            const cut = value.text.indexOf("…")
            verify(cut > 0)
            verify(kv.v.startsWith(value.text.slice(0, cut)))
            verify(kv.v.endsWith(value.text.slice(cut + 1)))
        }

        function test_the_section_list_follows_and_sets_the_section() {
            const nav = createTemporaryObject(navComponent, scene)
            compare(findChild(nav, "cardTitle").text, "About")
            const dovane = findChild(nav, "section-dovane")
            const privacy = findChild(nav, "section-privacy")
            compare(dovane.height, 38)
            verify(dovane.selected)
            compare(dovane.background.color, Theme.bg)
            compare(privacy.background.color, Qt.rgba(0, 0, 0, 0))
            mouseClick(privacy)
            compare(Model.aboutSection, 2)
            verify(privacy.selected)
            verify(!dovane.selected)
            compare(privacy.background.color, Theme.bg)
            compare(privacy.contentItem.font.weight, Font.DemiBold)
            compare(dovane.contentItem.color, Theme.mute)
            // Clicking the shown section changes nothing.
            mouseClick(privacy)
            compare(Model.aboutSection, 2)
        }
    }
}
