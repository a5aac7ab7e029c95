/*
 * Checks the item that reports whether its window can be seen, using real windows and the event
 * loop. Giving the reader a parent item reports at once, while showing or hiding the window is
 * reported later, so those steps wait for the signal count to grow. The full list of reports is
 * then compared, which also catches repeated values.
 */
#include "ui/window/WindowVisibilityReader.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QList<bool> reports(const QSignalSpy& spy) {
    QList<bool> out;
    for (const QList<QVariant>& args : spy)
        out << args.value(0).toBool();
    return out;
}

TEST(WindowVisibilityReader, ReportsTheFirstAnswerThenOnlyChanges) {
    QQuickWindow window;
    window.resize(100, 100);
    auto* reader = new WindowVisibilityReader;
    QSignalSpy spy(reader, &WindowVisibilityReader::visibilityChanged);
    reader->setParentItem(window.contentItem()); // hidden window: false
    EXPECT_EQ(reports(spy), QList<bool>{false});

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Waiting for each report before the next step keeps a quick hide and show from merging into
    // no change at all.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }));
    window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 3; }));
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 4; }));
    QTest::qWait(400); // the delayed second look finds nothing new
    EXPECT_EQ(reports(spy), (QList<bool>{false, true, false, true}));
    delete reader;
}

TEST(WindowVisibilityReader, LeavingTheWindowReportsFalseAtOnce) {
    QQuickWindow window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WindowVisibilityReader reader;
    QSignalSpy spy(&reader, &WindowVisibilityReader::visibilityChanged);
    reader.setParentItem(window.contentItem());
    // No waiting here: the report must have arrived by the time setParentItem() returns.
    EXPECT_EQ(reports(spy), QList<bool>{true});
    reader.setParentItem(nullptr);
    EXPECT_EQ(reports(spy), (QList<bool>{true, false}));
}

TEST(WindowVisibilityReader, SilentOnceDestroyed) {
    QQuickWindow window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int heard = 0;
    auto* reader = new WindowVisibilityReader(window.contentItem()); // looks on the next turn
    QObject::connect(reader, &WindowVisibilityReader::visibilityChanged, [&] { ++heard; });
    // The first look has to be over before the window is hidden, so that any further count could
    // only come from the deleted reader.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard == 1; }));
    window.hide(); // queues a look at the window
    delete reader;
    window.show();
    // Runs the event loop long enough for a look still queued or delayed to show itself.
    QTest::qWait(400);
    EXPECT_EQ(heard, 1);
}

} // namespace
