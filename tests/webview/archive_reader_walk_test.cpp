// The archive window's reader with its web view in use: the user walks the result list with the
// arrow keys, over messages with and without marks, plain and HTML, and while searches change
// under the selection and drop it. The window keeps one web view for its life, and every message
// shows its own subject and body.
#include "tests/archive/ArchiveFixture.h"
#include "tests/ui/ArchiveWindowScene.h"
#include "tests/ui/SheetReading.h"
#include "tests/ui/WindowFinder.h"
#include "ui/webview/SafeWebSession.h"
#include "ui/webview/WebViews.h"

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

// A message every search for "harbour" finds (its sender is the harbour office), with the word
// in its subject, its body, both or neither; the HTML ones also have a plain part.
struct Walked {
    bool markedSubject;
    bool markedBody;
    bool html;

    QString subject(int n) const {
        return (markedSubject ? QStringLiteral("Harbour notice %1")
                              : QStringLiteral("Weekly notice %1"))
            .arg(n);
    }
    QString text(int n) const {
        return (markedBody ? QStringLiteral("The harbour opens at %1.")
                           : QStringLiteral("The gate opens at %1."))
            .arg(n);
    }
    QByteArray eml(int n) const {
        const QByteArray head =
            "From: Harbour Office <office@harbour.example>\r\nTo: me@example.org\r\n"
            "Subject: " +
            subject(n).toUtf8() + "\r\nDate: Tue, 3 Mar 2020 14:" + QByteArray::number(10 + n) +
            ":00 +0200\r\nMIME-Version: 1.0\r\n";
        const QByteArray plain =
            "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text(n).toUtf8() + "\r\n";
        if (!html) return head + plain;
        return head + "Content-Type: multipart/alternative; boundary=b\r\n\r\n--b\r\n" + plain +
               "--b\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><head><title>Page " +
               QByteArray::number(n) + "</title></head><body><p>" + text(n).toUtf8() +
               "</p></body></html>\r\n--b--\r\n";
    }
    // What the reader shows of it as its body.
    QString body(int n) const {
        return html && Ui::webViewsAvailable() ? QStringLiteral("page:Page %1").arg(n)
                                               : QStringLiteral("text:") + text(n);
    }
};

const Walked walked[] = {
    {true, true, false},  {false, false, false}, {true, true, true},  {false, false, true},
    {false, true, false}, {true, false, false},  {false, true, true}, {true, false, true},
};

class ArchiveReaderWalk : public ArchiveWindowScene {
protected:
    // An export of `count` messages, Inbox/NNN.eml each of the text `eml(N)`, N from 1.
    QString writeExport(const QString& name, int count, QByteArray (*eml)(int)) {
        const QString root = archive_testing::exportRoot(name);
        QByteArray manifest = "path,bytes,sha256,message_id\n";
        for (int n = 1; n <= count; ++n) {
            const QString path = QStringLiteral("Inbox/%1.eml").arg(n, 3, 10, QChar(u'0'));
            const QByteArray data = eml(n);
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
        QQuickItem* body = window_finder::first(archive->window()->contentItem(), "htmlBody");
        QObject* web = webView();
        auto* session =
            body ? body->findChild<SafeWebSession*>(QStringLiteral("session")) : nullptr;
        if (!web || !session || web->property("loading").toBool() ||
            !session->isDocument(web->property("url").toUrl()) || !session->loaded())
            return {};
        return web->property("title").toString();
    }
};

TEST_F(ArchiveReaderWalk, WalkingWhileSearchesDropTheSelectionEndsOnTheLastMessage) {
    archive->show(writeExport(QStringLiteral("Harbour"), kMessages, htmlMessage));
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

TEST_F(ArchiveReaderWalk, EveryMessageShowsItsOwnSubjectAndBodyWithMarksAndWithout) {
    archive->show(writeExport(QStringLiteral("Walked"), int(std::size(walked)),
                              [](int n) { return walked[n - 1].eml(n); }));
    QQuickWindow* window = archive->window();
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    const ArchiveModel& am = archive->model();
    const int count = int(std::size(walked));
    ASSERT_TRUE(waitUntil([&] { return settled() && am.rows().size() == count; }));
    search("harbour");
    ASSERT_TRUE(waitUntil([&] {
        return settled() && am.rows().size() == count && am.terms() == QStringList{"harbour"};
    }));

    // Before every frame: the head shows a message's own subject, and the body in sight is that
    // message's own or none, never one still loading or left from the message before.
    QStringList mixed;
    int frames = 0;
    const auto sheet = [&] { return window_finder::first(window->contentItem(), "messageSheet"); };
    const auto fits = [&](int n, const QString& subject, const QString& body) {
        return n >= 1 && n <= count && subject == walked[n - 1].subject(n) &&
               (body.isEmpty() || body == walked[n - 1].body(n));
    };
    const QMetaObject::Connection watch =
        QObject::connect(window, &QQuickWindow::afterAnimating, [&] {
            QQuickItem* shown = sheet();
            if (!shown) return;
            ++frames;
            const QString subject = sheet_reading::subject(shown);
            const QString body = sheet_reading::body(shown);
            if (!fits(subject.section(u' ', -1).toInt(), subject, body))
                mixed << subject + " over " + body;
        });

    // Down the list and up again: each kind of subject and body follows each other kind. Each
    // message ends with its own subject and body in sight.
    QStringList wrong;
    for (int step = 0; step < 2 * count - 1; ++step) {
        QTest::keyClick(window, step < count ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(am.selectedPath());
        const int n = am.selectedPath()->section(u'/', 1).section(u'.', 0, 0).toInt();
        const Walked& w = walked[n - 1];
        const auto own = [&] {
            QQuickItem* shown = sheet();
            if (!shown || sheet_reading::body(shown).isEmpty() ||
                !fits(n, sheet_reading::subject(shown), sheet_reading::body(shown)))
                return false;
            // The search word is marked where it is.
            return sheet_reading::marked(sheet_reading::named(shown, "subject")) ==
                       w.markedSubject &&
                   (w.body(n).startsWith("page:") ||
                    sheet_reading::marked(sheet_reading::named(shown, "bodyText")) == w.markedBody);
        };
        if (!waitUntil(own, 10000))
            wrong << QStringLiteral("%1: \"%2\" over \"%3\"")
                         .arg(n)
                         .arg(sheet() ? sheet_reading::subject(sheet()) : QString(),
                              sheet() ? sheet_reading::body(sheet()) : QString());
    }
    QObject::disconnect(watch);
    EXPECT_EQ(wrong, QStringList());
    mixed.removeDuplicates();
    EXPECT_EQ(mixed, QStringList());
    EXPECT_GT(frames, 2 * count);
}

} // namespace
