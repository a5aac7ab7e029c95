// The review window's reader with its web view in use, over the demo export: the user clicks
// from row to row every 20 ms while changes of the choice drop the selection. The window keeps
// one web view for its life and ends on the last message selected.
#include "tests/review/ReviewJourney.h"
#include "ui/webview/SafeWebSession.h"

#include <QSignalSpy>
#include <QWebEngineFindTextResult>

namespace {

namespace wf = window_finder;

using ReviewReaderWalk = ReviewJourney;
using testing_support::waitUntil;

TEST_F(ReviewReaderWalk, ClickingThroughWhileTheChoiceDropsTheSelectionEndsOnTheLastMessage) {
    ASSERT_NO_FATAL_FAILURE(choose());
    CleanupModel& c = *model->cleanup();
    ReviewFilters* filters = window()->findChild<ReviewFilters*>(QStringLiteral("filters"));
    ASSERT_TRUE(filters);
    ASSERT_GE(c.picked().folders.size(), 2);
    const QString folders[] = {c.picked().folders[0].key, c.picked().folders[1].key};
    ReviewReaderState* reader = session()->reader();
    const MessageSheetState* sheet = reader->sheet();
    const auto listed = [&] { return int(c.picked().listed.size()); };
    const auto shownHtml = [&] {
        return reader->phase() == ReviewReaderState::Shown && !sheet->html().isEmpty();
    };

    // Every 20 ms the next row; now and then a choice of one folder, which drops a selection
    // from elsewhere.
    int dropped = 0;
    QObject::connect(session(), &ReviewSession::marksChanged,
                     [&] { dropped += session()->selectedPath().isEmpty(); });
    int at = 0;
    for (int step = 1; step <= 120; ++step) {
        click(row(at++ % listed()));
        QTest::qWait(20);
        if (step % 30 == 0) {
            filters->clear("folder");
            filters->toggle("folder", folders[(step / 30) % 2]);
            at = 0;
        }
    }
    EXPECT_GE(dropped, 2);

    // The walk ends on a message with an HTML body.
    for (int next = 0;; ++next) {
        ASSERT_TRUE(waitUntil([&] { return reader->phase() != ReviewReaderState::Loading; }));
        if (shownHtml()) break;
        ASSERT_LT(next, listed()) << "no message with an HTML body";
        click(row(next));
    }
    EXPECT_EQ(sheet->viewed().path, session()->selectedPath());
    QQuickItem* body = item("htmlBody");
    ASSERT_TRUE(body);
    QObject* web = body->findChild<QObject*>(QStringLiteral("web"));
    auto* webSession = body->findChild<SafeWebSession*>(QStringLiteral("session"));
    ASSERT_TRUE(web && webSession);
    ASSERT_TRUE(waitUntil([&] {
        return webSession->isDocument(web->property("url").toUrl()) &&
               !web->property("loading").toBool();
    }));
    // Its first line of text is on the page.
    const QString line = QString::fromStdString(sheet->viewed().message.text).section(u'\n', 0, 0);
    ASSERT_FALSE(line.trimmed().isEmpty());
    QSignalSpy found(web, SIGNAL(findTextFinished(QWebEngineFindTextResult)));
    QMetaObject::invokeMethod(web, "findText", Q_ARG(QString, line.trimmed()));
    ASSERT_TRUE(waitUntil([&] { return found.count() == 1; }));
    EXPECT_GE(found[0][0].value<QWebEngineFindTextResult>().numberOfMatches(), 1);
    // One web view served every message.
    EXPECT_EQ(wf::named(window()->contentItem(), "htmlBody").size(), 1);
    EXPECT_EQ(window()->findChildren<SafeWebSession*>().size(), 1);
}

} // namespace
