// The review window over a real review of the demo mailbox's export: one window for the
// program's run, shown again as it was; closing it in the review stage takes the flow back to
// its pick stage, closing it after a confirmed Delete leaves the removal running.
#include "tests/review/ReviewJourney.h"

namespace {

namespace wf = window_finder;

using ReviewWindow = ReviewJourney;
using Stage = CleanupModel::Stage;
using testing_support::waitUntil;

TEST_F(ReviewWindow, OneWindowShownAgainAsItWasAndTheFlowFollowsItsClosing) {
    ASSERT_NO_FATAL_FAILURE(choose());
    CleanupModel& c = *model->cleanup();
    EXPECT_EQ(c.stage(), Stage::review);
    EXPECT_GT(c.eligibleCount(), 100);
    EXPECT_EQ(window()->title(), "Free space: choose what to delete");
    EXPECT_EQ(window()->size(), QSize(1180, 800));
    EXPECT_EQ(window()->minimumSize(), QSize(900, 600));
    EXPECT_TRUE(review->owns(window()));
    EXPECT_FALSE(review->owns(main));

    // Shown again while open: the same window, its marks and selection as they were.
    click(row(1));
    click(row(3), Qt::ShiftModifier);
    ASSERT_EQ(session()->marks().marked().size(), 3);
    QQuickWindow* first = window();
    review->show();
    EXPECT_EQ(window(), first);
    EXPECT_EQ(session()->marks().marked().size(), 3);
    EXPECT_EQ(session()->selectedPath(), c.picked().listed[3].meta.path);

    // Closed in the review stage: the flow is back at its pick stage.
    window()->resize(1000, 700);
    wf::settle(*window());
    const QRect closedAt = window()->geometry();
    click(item("closeButton"));
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(c.stage(), Stage::pick);
    EXPECT_FALSE(c.plan().has_value());

    // Chosen again: the same window, where and as large as it was when it closed.
    ASSERT_NO_FATAL_FAILURE(choose());
    EXPECT_EQ(window(), first);
    EXPECT_EQ(window()->geometry(), closedAt);

    // Escape closes it as well.
    QTest::keyClick(window(), Qt::Key_Escape);
    wf::settle(*main);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(c.stage(), Stage::pick);
}

TEST_F(ReviewWindow, ClosingAfterAConfirmedDeleteLeavesTheRunGoing) {
    ASSERT_NO_FATAL_FAILURE(choose());
    CleanupModel& c = *model->cleanup();
    // A small choice: one folder of one year.
    ReviewFilters* filters = window()->findChild<ReviewFilters*>(QStringLiteral("filters"));
    ASSERT_TRUE(filters);
    const FreeSelection::Result& r = c.picked();
    ASSERT_FALSE(r.years.isEmpty());
    filters->toggle("year", QString::number(r.years.first().key));
    filters->toggle("folder", c.picked().folders.first().key);
    wf::settle(*window());
    const QList<Cleanup::Candidate> chosen = c.picked().chosen;
    ASSERT_FALSE(chosen.isEmpty());
    ASSERT_LT(chosen.size(), 200);

    alerts.script = {{1, {}}};
    click(item("deleteButton"));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_NE(c.stage(), Stage::pick); // the run went on
    ASSERT_TRUE(waitUntil([&] { return c.stage() == Stage::done; }, 300000));
    ASSERT_TRUE(c.outcome());
    // The run may hold back a message whose copy it cannot match (the demo has broken ones);
    // every other chosen message moved.
    QSet<QString> heldBack;
    for (const Cleanup::Exclusion& e : c.outcome()->skipped)
        heldBack.insert(e.path);
    EXPECT_EQ(c.outcome()->deleted + heldBack.size(), chosen.size());
    for (const Cleanup::Candidate& m : chosen)
        EXPECT_EQ(folderOf(m.meta.outlookID) == Mailbox::kDeleted, !heldBack.contains(m.meta.path))
            << m.meta.path.toStdString();
}

TEST_F(ReviewWindow, ClosingTheMainWindowClosesTheReviewWindow) {
    ASSERT_NO_FATAL_FAILURE(choose());
    main->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(model->cleanup()->stage(), Stage::pick);
}

} // namespace
