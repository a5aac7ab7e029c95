// The archive window's reader with its web view in use: the user walks the result list with the
// arrow keys while searches change under the selection and drop it. The window keeps one web
// view for its life and ends on the last message selected.
#include "tests/archive/ArchiveFixture.h"
#include "tests/ui/ArchiveWindowScene.h"
#include "tests/ui/WindowFinder.h"
#include "ui/webview/SafeWebSession.h"

#include <QQuickWindow>
#include <QTest>

namespace {

using testing_support::waitUntil;

constexpr int kMessages = 40;

// A message of an HTML body only, titled by its number; every one says "harbour", the even
// ones "even" and the odd ones "odd".
QByteArray htmlMessage(int n) {
    const QByteArray number = QByteArray::number(n);
    const QByteArray parity = n % 2 ? "odd" : "even";
    return "From: Ana Pop <ana@example.org>\r\nTo: me@example.org\r\nSubject: harbour note " +
           number + "\r\nDate: Tue, 3 Mar 2020 14:" + QByteArray::number(10 + n) +
           ":00 +0200\r\nMIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
           "<html><head><title>Note " +
           number + "</title></head><body><p>The harbour " + parity + " figures, part " + number +
           ".</p></body></html>\r\n";
}

class ArchiveReaderWalk : public ArchiveWindowScene {
protected:
    QString writeHtmlExport() {
        const QString root = archive_testing::exportRoot(QStringLiteral("Harbour"));
        QByteArray manifest = "path,bytes,sha256,message_id\n";
        for (int n = 1; n <= kMessages; ++n) {
            const QString path = QStringLiteral("Inbox/%1.eml").arg(n, 3, 10, QChar(u'0'));
            const QByteArray data = htmlMessage(n);
            testing_support::writeFile(root + path, data);
            manifest += path.toUtf8() + ',' + QByteArray::number(data.size()) + ",-,-\n";
        }
        testing_support::writeFile(root + QStringLiteral("MANIFEST.csv"), manifest);
        return root;
    }
    bool settled() const {
        const ArchiveModel& am = archive->model();
        return !am.indexing() && !am.searching();
    }
    // What the user types: Ctrl+F, the words in place of the field's text, Return.
    void search(const char* words) {
        QQuickWindow* w = archive->window();
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        for (const char* c = words; *c; ++c)
            QTest::keyClick(w, *c);
        QTest::keyClick(w, Qt::Key_Return);
    }
    QObject* webView() const {
        QQuickItem* body = window_finder::first(archive->window()->contentItem(), "htmlBody");
        return body ? body->findChild<QObject*>(QStringLiteral("web")) : nullptr;
    }
    // The title of the document the reader's web view shows, once it is loaded.
    QString shownTitle() const {
        QObject* web = webView();
        if (!web || web->property("loading").toBool() ||
            !web->property("url").toString().startsWith(SafeWebSession::scheme))
            return {};
        return web->property("title").toString();
    }
};

TEST_F(ArchiveReaderWalk, WalkingWhileSearchesDropTheSelectionEndsOnTheLastMessage) {
    const QString root = writeHtmlExport();
    archive->show(root);
    QQuickWindow* window = archive->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    const ArchiveModel& am = archive->model();
    ASSERT_TRUE(waitUntil([&] { return settled() && am.rows().size() == kMessages; }));

    search("harbour");
    ASSERT_TRUE(waitUntil([&] { return settled() && am.rows().size() == kMessages; }));
    QQuickItem* firstRow = window_finder::first(window->contentItem(), "row");
    ASSERT_TRUE(firstRow);
    window_finder::click(*window, firstRow);
    ASSERT_TRUE(waitUntil([&] { return shownTitle().startsWith("Note "); }));
    QObject* const web = webView();
    int dropped = 0;
    QObject::connect(&am, &ArchiveModel::selectedPathChanged,
                     [&] { dropped += !am.selectedPath(); });

    // Every 20 ms the next row; now and then other words, which drop an even or an odd
    // selection when their answer comes.
    const char* const words[] = {"odd", "even", "harbour figures", "odd", "even"};
    int searches = 0;
    for (int step = 1; step <= 150; ++step) {
        QTest::keyClick(window, Qt::Key_Down);
        QTest::qWait(20);
        if (step % 30 == 0) search(words[searches++]);
    }
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    if (!am.selectedPath()) QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return am.selectedPath().has_value(); }));
    const QString selected = *am.selectedPath();
    const QString expected = QStringLiteral("Note %1").arg(selected.mid(6, 3).toInt());
    EXPECT_TRUE(waitUntil([&] { return shownTitle() == expected; }))
        << selected.toStdString() << " shows " << shownTitle().toStdString();
    // The searches did drop the selection, and the same web view served all along.
    EXPECT_GE(dropped, 2);
    EXPECT_EQ(webView(), web);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
