// The review window's reader with its web view in use, over the demo export: the user clicks
// from row to row, plain and HTML bodies, and every 20 ms while changes of the choice drop the
// selection. The window keeps one web view for its life, ends on the last message selected, and
// every message shows its own subject and body.
#include "tests/review/ReviewJourney.h"
#include "tests/support/QtPrinters.h"
#include "tests/ui/SheetReading.h"
#include "ui/webview/SafeWebSession.h"
#include "ui/webview/WebViews.h"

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
    // Loaded, not merely given: a view not loading yet may still start the load, which drops a
    // search begun before it.
    ASSERT_TRUE(waitUntil([&] {
        return webSession->isDocument(web->property("url").toUrl()) && webSession->loaded() &&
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

TEST_F(ReviewReaderWalk, EveryMessageShowsItsOwnSubjectAndBodyAndNoOther) {
    ASSERT_NO_FATAL_FAILURE(choose());
    const CleanupModel& c = *model->cleanup();
    const MessageSheetState* sheet = session()->reader()->sheet();
    // What the sheet of the message at `path` shows, read from its file here once.
    QHash<QString, MessageSheetState::Content> read;
    const auto own = [&](const QString& path) {
        if (read.contains(path)) return read[path];
        const auto listed = std::find_if(c.picked().listed.cbegin(), c.picked().listed.cend(),
                                         [&](const auto& m) { return m.meta.path == path; });
        const QString root = c.rootOf().value(listed->meta.outlookID);
        std::optional<MailParse::Message> message =
            MailParse::parseBeneath(Beneath::Root(QFile::encodeName(root).toStdString()),
                                    QFile::encodeName(path).toStdString());
        return read[path] = MessageSheetState::contentOf(
                   {root, path, {}, message.value_or(MailParse::Message{})},
                   Ui::webViewsAvailable());
    };
    // The body in sight is the message's own, a page once loaded, or none.
    const auto fits = [](const MessageSheetState::Content& content, const QString& body) {
        return body.isEmpty() ||
               (content.html.isEmpty() ? body == "text:" + content.text.trimmed()
                                       : body.size() > 5 && body.startsWith("page:"));
    };

    // Before every frame: the head shows the subject of the message the sheet holds, over its own
    // body or none, never one still loading or left from the message before.
    QStringList mixed;
    const QMetaObject::Connection watch =
        QObject::connect(window(), &QQuickWindow::afterAnimating, [&] {
            QQuickItem* shown = item("messageSheet");
            if (!shown) return;
            const MessageSheetState::Content content = own(sheet->viewed().path);
            const QString subject = sheet_reading::subject(shown);
            const QString body = sheet_reading::body(shown);
            if (subject != content.subject || !fits(content, body))
                mixed << sheet->viewed().path + ": " + subject + " over " + body;
        });

    // Down the first rows and up again, each message waited for.
    const int count = std::min(12, int(c.picked().listed.size()));
    int html = 0;
    for (int step = 0; step < 2 * count - 1; ++step) {
        click(row(step < count ? step : 2 * count - 2 - step));
        const QString path = session()->selectedPath();
        const MessageSheetState::Content content = own(path);
        html += !content.html.isEmpty();
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem* shown = item("messageSheet");
            return shown && sheet->viewed().path == path &&
                   sheet_reading::subject(shown) == content.subject &&
                   !sheet_reading::body(shown).isEmpty() &&
                   fits(content, sheet_reading::body(shown));
        })) << path.toStdString();
    }
    QObject::disconnect(watch);
    mixed.removeDuplicates();
    EXPECT_EQ(mixed, QStringList());
    EXPECT_LT(html, 2 * count - 1);
    if (Ui::webViewsAvailable()) EXPECT_GT(html, 0);
}

} // namespace
