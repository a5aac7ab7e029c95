// The hardened web view with pages that try to reach outside: raw HTML, as if something got past
// the mail parser's cleaning, and the cleaned form. A loopback listener counts every connection.
#include "mail/MailParse.h"
#include "tests/webview/WebScene.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QNetworkCookie>
#include <QQuickWebEngineProfile>
#include <QSignalSpy>
#include <QWebEngineCookieStore>
#include <QWebEngineFindTextResult>

namespace {

using testing_support::runEventsFor;
using testing_support::waitUntil;

// Counts the links the desktop would have been asked to open.
class LinkOpener : public QObject {
    Q_OBJECT
public:
    LinkOpener() {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~LinkOpener() override {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    int opened = 0;
public slots:
    void open(const QUrl&) { ++opened; }
};

class SafeWebViewTest : public WebScene {
protected:
    // Proves the listener counts: one connection of the test's own.
    void SetUp() override {
        WebScene::SetUp();
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, QUrl(outside.origin()).port());
        ASSERT_TRUE(probe.waitForConnected(5000));
        ASSERT_TRUE(waitUntil([this] { return outside.connections == 1; }, 5000));
    }
    // The page's own requests: the connections after the test's own.
    int pageConnections() const { return outside.connections - 1; }

    QString fill(QString html) const { return html.replace("ORIGIN", outside.origin()); }

    LoopbackListener outside;
};

TEST_F(SafeWebViewTest, NothingOfAPageReachesOutside) {
    const struct {
        const char* what;
        const char* head;
        const char* body;
    } cases[] = {
        {"an image", "", R"h(<img src="ORIGIN/image.png" alt="remote">)h"},
        {"a style's url()", "<style>body { background: url(ORIGIN/bg.png) }</style>",
         R"h(<p style="background-image: url('ORIGIN/inline.png')">text</p>)h"},
        {"prefetch and preconnect",
         R"h(<link rel="prefetch" href="ORIGIN/next"><link rel="preconnect" href="ORIGIN">)h"
         R"h(<link rel="dns-prefetch" href="ORIGIN"><link rel="stylesheet" href="ORIGIN/s.css">)h",
         "<p>hints</p>"},
        {"a refresh", R"h(<meta http-equiv="refresh" content="0; url=ORIGIN/refreshed">)h",
         "<p>waiting</p>"},
        {"a base address", R"h(<base href="ORIGIN/base/">)h",
         R"h(<img src="relative.png"><link rel="stylesheet" href="relative.css">)h"},
        {"frames and media", "",
         R"h(<iframe src="ORIGIN/frame"></iframe><video poster="ORIGIN/poster.png"></video>)h"
         R"h(<object data="ORIGIN/object"></object><embed src="ORIGIN/embed">)h"},
    };
    for (const auto& c : cases) {
        const QString raw = fill(QStringLiteral("<html><head><title>kept</title>%1</head>"
                                                "<body>%2</body></html>")
                                     .arg(QString::fromUtf8(c.head), QString::fromUtf8(c.body)));
        const std::string cleaned = MailParse::safeHTML(raw.toStdString());
        for (const QString& html : {raw, QString::fromStdString(cleaned)}) {
            QQuickItem* view = show(html);
            ASSERT_TRUE(view) << c.what;
            const QString document = url(view);
            runEventsFor(1500); // a refresh, a prefetch or an image would have come by now
            EXPECT_EQ(pageConnections(), 0) << c.what;
            EXPECT_EQ(url(view), document) << c.what;
            EXPECT_EQ(title(view), "kept") << c.what;
            views.clear();
        }
    }
}

TEST_F(SafeWebViewTest, TheGateRefusesWhatTheRawPageAsksFor) {
    QQuickItem* view = show(fill(R"h(<img src="ORIGIN/a.png"><img src="ORIGIN/b.png">)h"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitUntil([&] { return session(view)->refusedRequests() >= 2; }, 5000));
    EXPECT_EQ(pageConnections(), 0);
}

TEST_F(SafeWebViewTest, AScriptNeverRuns) {
    QQuickItem* view =
        show(fill(R"h(<html><head><title>still</title></head><body>)h"
                  R"h(<script>document.title = "ran";)h"
                  R"h( fetch("dovane-message:other"); fetch("ORIGIN/script");)h"
                  R"h( location.href = "ORIGIN/moved";</script>)h"
                  R"h(<img src="data:," onerror="document.title='handler ran'">)h"
                  R"h(<body onload="fetch('dovane-message:loaded')"></body></html>)h"));
    ASSERT_TRUE(view);
    runEventsFor(1500);
    EXPECT_EQ(title(view), "still");
    // Not even a request of the program's own scheme reached the gate.
    EXPECT_EQ(session(view)->refusedRequests(), 0);
    EXPECT_EQ(pageConnections(), 0);
}

TEST_F(SafeWebViewTest, AClickedLinkLeavesThePageAsItWasAndOpensNothing) {
    LinkOpener opener;
    // Two links, each over half of the page: one to the listener, one to a mail address.
    const QString html = fill(
        R"h(<html><head><title>page</title><style>a { position: fixed; top: 0; bottom: 0;)h"
        R"h( display: block }</style></head><body>)h"
        R"h(<a href="ORIGIN/clicked" style="left: 0; width: 50%">web</a>)h"
        R"h(<a href="mailto:someone@example.org" style="right: 0; width: 50%">mail</a></body></html>)h");
    for (const QString& page :
         {html, QString::fromStdString(MailParse::safeHTML(html.toStdString()))}) {
        QQuickItem* view = show(page);
        ASSERT_TRUE(view);
        const QString document = url(view);
        QSignalSpy hovered(web(view), SIGNAL(linkHovered(QUrl)));
        const int windows = int(QGuiApplication::topLevelWindows().size());
        for (const QPoint at : {QPoint(160, 240), QPoint(480, 240)}) {
            QTest::mouseMove(&window, at);
            runEventsFor(300);
            QTest::mousePress(&window, Qt::LeftButton, {}, at);
            runEventsFor(300);
            QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
            runEventsFor(1200);
        }
        EXPECT_GE(hovered.count(), 1) << "the pointer never was over a link";
        EXPECT_EQ(url(view), document);
        EXPECT_EQ(title(view), "page");
        EXPECT_FALSE(web(view)->property("loading").toBool());
        EXPECT_EQ(pageConnections(), 0);
        EXPECT_EQ(opener.opened, 0);
        EXPECT_EQ(int(QGuiApplication::topLevelWindows().size()), windows);
        views.clear();
    }
}

TEST_F(SafeWebViewTest, TwoViewsShareNoStorage) {
    QQuickItem* first = show(QStringLiteral("<p>one</p>"), 0, 320);
    QQuickItem* second = show(QStringLiteral("<p>two</p>"), 320, 320);
    ASSERT_TRUE(first && second);
    QWebEngineCookieStore* one = session(first)->profile()->cookieStore();
    QWebEngineCookieStore* two = session(second)->profile()->cookieStore();
    ASSERT_NE(one, two);
    QStringList seenByOne, seenByTwo;
    QObject::connect(one, &QWebEngineCookieStore::cookieAdded,
                     [&](const QNetworkCookie& c) { seenByOne << QString::fromUtf8(c.name()); });
    QObject::connect(two, &QWebEngineCookieStore::cookieAdded,
                     [&](const QNetworkCookie& c) { seenByTwo << QString::fromUtf8(c.name()); });
    one->setCookie(QNetworkCookie("visited", "yes"), QUrl(outside.origin()));
    ASSERT_TRUE(waitUntil([&] { return seenByOne.contains("visited"); }, 10000));
    two->loadAllCookies();
    runEventsFor(1000);
    EXPECT_FALSE(seenByTwo.contains("visited"));
    EXPECT_TRUE(session(first)->profile()->isOffTheRecord());
    EXPECT_TRUE(session(second)->profile()->isOffTheRecord());
}

TEST_F(SafeWebViewTest, ALargeBodyRendersToItsEnd) {
    QString body;
    const QString paragraph = QStringLiteral("<p>%1</p>\n").arg(QString(1000, u'x'));
    while (body.size() < 3 * 1024 * 1024)
        body += paragraph;
    QQuickItem* view = show(QStringLiteral("<html><body>") + body +
                            QStringLiteral("<p>The very last words.</p></body></html>"));
    ASSERT_TRUE(view);
    QSignalSpy found(web(view), SIGNAL(findTextFinished(QWebEngineFindTextResult)));
    QMetaObject::invokeMethod(web(view), "findText", Q_ARG(QString, "The very last words."));
    ASSERT_TRUE(waitUntil([&] { return found.count() == 1; }, 10000));
    EXPECT_EQ(found[0][0].value<QWebEngineFindTextResult>().numberOfMatches(), 1);
}

TEST_F(SafeWebViewTest, ARawPageKeepsItsDocumentWhereverItPoints) {
    // Addresses the browser engine itself refuses to go to: it would put a blank page of its own
    // in place of the document, without asking the view. The document comes back (cleaned).
    for (const char* target : {"about:blank", "http:", "filesystem:http://127.0.0.1/temporary/x",
                               "data:text/html,gone"}) {
        const QString address = QString::fromLatin1(target);
        for (const QString& page :
             {QStringLiteral("<html><head><title>kept</title><meta http-equiv=\"refresh\" "
                             "content=\"0; url=%1\"></head><body>refreshing</body></html>"),
              QStringLiteral("<html><head><title>kept</title><style>a { position: fixed; top: 0;"
                             " bottom: 0; left: 0; right: 0; display: block }</style></head>"
                             "<body><a href=\"%1\">link</a></body></html>")}) {
            QQuickItem* view = show(page.arg(address));
            ASSERT_TRUE(view) << target;
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(320, 240));
            runEventsFor(1500);
            EXPECT_TRUE(loaded(view)) << target << " left for " << url(view).toStdString();
            EXPECT_EQ(title(view), "kept") << target;
            views.clear();
        }
    }
}

TEST_F(SafeWebViewTest, TheNextDocumentLoadsIntoTheSameView) {
    QQuickItem* view = show(QStringLiteral("<title>first</title><p>first</p>"));
    ASSERT_TRUE(view);
    QObject* const engineView = web(view);
    const QString first = url(view);
    view->setProperty("html", QStringLiteral("<title>second</title><p>second</p>"));
    ASSERT_TRUE(waitUntil([&] { return title(view) == "second" && loaded(view); }));
    EXPECT_EQ(web(view), engineView);
    EXPECT_NE(url(view), first);
    const QString second = url(view);

    // Back to the first document: refused, as is a reload; no text keeps the one shown.
    QMetaObject::invokeMethod(engineView, "goBack");
    QMetaObject::invokeMethod(engineView, "reload");
    view->setProperty("html", QString());
    runEventsFor(1000);
    EXPECT_EQ(title(view), "second");
    EXPECT_EQ(url(view), second);
}

TEST_F(SafeWebViewTest, BackAndForwardNeverLeaveTheDocument) {
    // A raw page whose link the engine refuses: its blank page takes the document's place, and
    // the document comes back once, cleaned, with the blank page behind it.
    QQuickItem* view = show(QStringLiteral(
        "<html><head><title>kept</title><style>a { position: fixed; top: 0; bottom: 0; left: 0;"
        " right: 0; display: block }</style></head><body><a href=\"about:blank\">link</a></body>"
        "</html>"));
    ASSERT_TRUE(view);
    QSignalSpy reopened(session(view), &SafeWebSession::reopened);
    // Clicked once the page takes the pointer: the link says it is under it.
    QSignalSpy hovered(web(view), SIGNAL(linkHovered(QUrl)));
    int moves = 0;
    ASSERT_TRUE(waitUntil([&] {
        QTest::mouseMove(&window, QPoint(320 + ++moves % 2, 240));
        return hovered.count() > 0;
    }));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(320, 240));
    ASSERT_TRUE(waitUntil([&] {
        return reopened.count() == 1 && view->property("loaded").toBool() && title(view) == "kept";
    }));
    // Nothing to go back or forward to, by the mouse's buttons or the view's own actions.
    QObject* engineView = web(view);
    EXPECT_TRUE(waitUntil([&] {
        return !engineView->property("canGoBack").toBool() &&
               !engineView->property("canGoForward").toBool();
    }));
    QTest::mouseClick(&window, Qt::BackButton, {}, QPoint(320, 240));
    QMetaObject::invokeMethod(engineView, "goBack");
    QTest::mouseClick(&window, Qt::ForwardButton, {}, QPoint(320, 240));
    QMetaObject::invokeMethod(engineView, "goForward");
    EXPECT_TRUE(loaded(view)) << url(view).toStdString();
    EXPECT_EQ(title(view), "kept");
    EXPECT_EQ(reopened.count(), 1);
}

TEST_F(SafeWebViewTest, DocumentsReplacedWhileTheyLoadSetOffNoReloadAndTheLastShows) {
    QQuickItem* view = show(QStringLiteral("<title>0</title>"));
    ASSERT_TRUE(view);
    QSignalSpy reopened(session(view), &SafeWebSession::reopened);
    // A new document every few milliseconds: most are replaced while they load, their late
    // events name an address that is no longer the document, and one may even end in place of
    // a later one.
    for (int n = 1; n <= 200; ++n) {
        view->setProperty("html", QStringLiteral("<title>%1</title><p>%1</p>").arg(n));
        runEventsFor(n % 7);
    }
    EXPECT_TRUE(
        waitUntil([&] { return view->property("loaded").toBool() && title(view) == "200"; }));
    EXPECT_EQ(reopened.count(), 0);
}

} // namespace

#include "safe_web_view_test.moc"
