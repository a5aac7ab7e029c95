// Quick clicks on the tabs of the real main window: pages are built for the tab chosen last, not
// for every tab passed on the way, so a burst of clicks never piles up pages.
#include "tests/support/TestHome.h"
#include "tests/ui/JourneyWindow.h"

#include <QQuickItem>

namespace {

class TabSwitchJourney : public HomeTest {};

// The pages in the tab area: the one shown and those still fading in or out.
int pagesIn(const JourneyWindow& w) {
    return static_cast<int>(window_finder::named(w.item("tabArea"), "tabContent").size());
}

TEST_F(TabSwitchJourney, QuickClicksShowOnlyTheLastTabChosen) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    const QStringList tabs = {"automation", "export", "cleanup", "history", "about"};
    int most = 0;
    for (int i = 0; i < 20; ++i) {
        w.click(w.item("tab-" + tabs[i % tabs.size()]));
        most = std::max(most, pagesIn(w));
    }
    // One page leaving and one coming in, at most.
    EXPECT_LE(most, 2);

    const QString last = tabs[19 % tabs.size()];
    ASSERT_TRUE(JourneyWindow::reach([&] {
        QQuickItem* area = w.item("tabArea");
        const auto* page = qvariant_cast<QQuickItem*>(area->property("currentItem"));
        return !area->property("busy").toBool() && page && page->property("tab") == last;
    }));
    EXPECT_TRUE(JourneyWindow::reach([&] { return pagesIn(w) == 1; }));
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
