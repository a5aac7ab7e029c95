#pragma once
// Web views of the screens' module in a real window, with a loopback listener that counts every
// connection made to it: what a page loads from outside shows there, whatever the protocol.
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"
#include "ui/webview/SafeWebSession.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

// Counts the connections made to a port of the loopback interface.
class LoopbackListener {
public:
    LoopbackListener() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                ++connections;
                s->deleteLater();
            }
        });
    }
    QString origin() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }
    int connections = 0;

private:
    QTcpServer server_;
};

class WebScene : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(640, 480);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A SafeWebView of `html` filling the window (or placed by `x`, `width`), loaded to its end.
    QQuickItem* show(const QString& html, qreal x = 0, qreal width = 640) {
        QQmlComponent component(&engine);
        component.setData("import Dovane.Ui\nSafeWebView { }", QUrl());
        std::unique_ptr<QObject> made(
            component.createWithInitialProperties({{QStringLiteral("html"), html}}));
        auto* view = qobject_cast<QQuickItem*>(made.get());
        EXPECT_TRUE(view) << component.errorString().toStdString();
        if (!view) return nullptr;
        made.release();
        views.emplace_back(view);
        view->setParentItem(window.contentItem());
        view->setPosition({x, 0});
        view->setSize({width, 480});
        EXPECT_TRUE(loaded(view));
        return view;
    }
    // The engine's own view inside a SafeWebView.
    static QObject* web(QQuickItem* view) {
        return view->findChild<QObject*>(QStringLiteral("web"));
    }
    static SafeWebSession* session(QQuickItem* view) {
        return view->findChild<SafeWebSession*>(QStringLiteral("session"));
    }
    static bool loaded(QQuickItem* view) {
        QObject* w = web(view);
        return w && testing_support::waitUntil([w] {
                   return w->property("url").toString().startsWith(SafeWebSession::scheme) &&
                          !w->property("loading").toBool() &&
                          w->property("loadProgress").toInt() == 100;
               });
    }
    static QString url(QQuickItem* view) { return web(view)->property("url").toString(); }
    static QString title(QQuickItem* view) { return web(view)->property("title").toString(); }

    QQmlEngine engine;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> views;
};
