#include "model/Model.h"
#include "model/TimersDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"
#include "ui/progress/ProgressFeed.h"
#include "ui/progress/ProgressTexts.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

TEST(ProgressTexts, PlacesReadWithAngleQuotesBetweenFolders) {
    struct Case {
        const char* label;
        const char* place;
    };
    const Case cases[] = {
        {"", ""},
        {"Inbox", "Inbox"},
        {"Work / Inbox", "Work \u203A Inbox"},
        {"Work / Projects / 2024", "Work \u203A Projects \u203A 2024"},
        {"a/b / c", "a/b \u203A c"}, // a slash without blanks is part of a name
        {"Reports /2024", "Reports /2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressTexts::place(QString::fromUtf8(c.label)), QString::fromUtf8(c.place))
            << c.label;
    EXPECT_EQ(ProgressTexts::barLine(42, QStringLiteral("Work / Inbox")),
              QStringLiteral("42%  Work \u203A Inbox"));
    EXPECT_EQ(ProgressTexts::barLine(0, {}), QStringLiteral("0%  "));
}

class ProgressFeedTest : public HomeTest {
protected:
    FakeClock clock;
    TimersDouble timers;
    std::unique_ptr<Model> model;

    void SetUp() override {
        HomeTest::SetUp();
        model = std::make_unique<Model>();
    }
    // A feed made with its screen, as QML makes it.
    std::unique_ptr<ProgressFeed> appear() {
        auto feed = std::make_unique<ProgressFeed>();
        feed->setModel(model.get());
        feed->componentComplete();
        return feed;
    }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            clock.advanceMSecs(100);
            timers.advance(100);
        }
    }
};

TEST_F(ProgressFeedTest, BeforeAnyFractionTheRingShowsAnEllipsisAndADot) {
    model->setProgress(std::nullopt);
    model->setProgressLabel(QStringLiteral("Reading accounts…"));
    const auto feed = appear();
    run(2);
    EXPECT_FALSE(feed->known());
    EXPECT_EQ(feed->figure(), QStringLiteral("\u2026"));
    EXPECT_DOUBLE_EQ(feed->arc(), 0.004);
    EXPECT_EQ(feed->label(), QStringLiteral("Reading accounts…"));
    // A fraction of 0 is known: the figure reads 0 %.
    model->setProgress(0.0);
    EXPECT_TRUE(feed->known());
    EXPECT_EQ(feed->figure(), QStringLiteral("0%"));
}

TEST_F(ProgressFeedTest, FollowsReportsSmoothlyAndNeverBack) {
    model->setProgress(std::nullopt);
    const auto feed = appear();
    QSignalSpy drawn(feed.get(), &ProgressFeed::drawnChanged);
    model->setProgress(0.1);
    run(3);
    model->setProgress(0.5);
    run(0.5);
    const double moving = feed->value()->shown();
    EXPECT_GT(moving, 0.1);
    EXPECT_LT(moving, 0.5); // on its way, not there at once
    run(10);
    EXPECT_GT(feed->value()->shown(), 0.49);
    EXPECT_EQ(feed->figure(), QString::number(feed->value()->percent()) + u'%');
    EXPECT_GT(drawn.count(), 10);
    // The scan that follows the account read starts again from nothing on the same screen.
    const double before = feed->value()->shown();
    model->setProgress(std::nullopt);
    model->setProgress(0.05);
    run(3);
    EXPECT_GE(feed->value()->shown(), before);
    EXPECT_EQ(feed->figure(), QString::number(feed->value()->percent()) + u'%');
}

TEST_F(ProgressFeedTest, EachAppearanceStartsFromNothing) {
    model->setProgress(0.6);
    auto first = appear();
    run(10);
    ASSERT_GT(first->value()->shown(), 0.5);
    first.reset(); // the screen went: its tick ends with it
    EXPECT_EQ(timers.running(), 0);
    const auto second = appear();
    EXPECT_EQ(second->value()->shown(), 0);
    EXPECT_EQ(timers.running(), 1);
    run(0.1); // it chases what was reported when it appeared
    EXPECT_NEAR(second->value()->shown(), 0.025, 1e-9);
}

TEST_F(ProgressFeedTest, APlaceIsShownWithAngleQuotesAndCancelWithoutARunDoesNothing) {
    model->setStep(Step::scanning);
    const auto feed = appear();
    QSignalSpy label(feed.get(), &ProgressFeed::labelChanged);
    model->setProgressLabel(QStringLiteral("Lucru / Inbox / Facturi"));
    EXPECT_EQ(label.count(), 1);
    EXPECT_EQ(feed->place(), QStringLiteral("Lucru \u203A Inbox \u203A Facturi"));
    feed->cancel();
    EXPECT_EQ(model->step(), Step::scanning);
}

// The engine names the local account by its own name at the head of a place; the screen names
// it as every screen does, and nothing else of the place.
TEST_F(ProgressFeedTest, TheLocalAccountOfAPlaceIsNamedAsEveryScreenNamesIt) {
    model->setStep(Step::exporting);
    const auto feed = appear();
    const std::pair<const char*, const char*> cases[] = {
        {"Pe acest Mac/Inbox", "On this Mac/Inbox"},
        {"Pe acest Mac \u00B7 Inbox/Facturi", "On this Mac \u00B7 Inbox/Facturi"},
        {"Pe acest Mac", "On this Mac"},
        {"Pe acest Macbook/Inbox", "Pe acest Macbook/Inbox"},
        {"Lucru/Pe acest Mac", "Lucru/Pe acest Mac"},
        {"Inbox/Facturi", "Inbox/Facturi"},
    };
    for (const auto& [reported, shown] : cases) {
        model->setProgressLabel(QString::fromUtf8(reported));
        EXPECT_EQ(feed->label(), QString::fromUtf8(shown)) << reported;
    }
    model->setProgressLabel(QStringLiteral("Pe acest Mac / Inbox"));
    EXPECT_EQ(feed->place(), QStringLiteral("On this Mac \u203A Inbox"));
}

} // namespace
