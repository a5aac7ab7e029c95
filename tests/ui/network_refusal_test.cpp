// The screens' engine never reaches the network: a request fails at once and no connection is
// ever made, while pictures from the program's own files still load.
#include "model/Model.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"
#include "ui/ModelSingleton.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTcpServer>

#include <memory>

namespace {

// The server is the witness: it listens on this machine, so a request that got out to an address
// from local() would reach it as a connection.
class NetworkRefusal : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // No port is given, so the system picks a free one; local() reads it back.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        model = std::make_unique<Model>();
        Ui::provideModel(engine, *model);
    }
    QUrl local(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(path));
    }

    QTcpServer server;
    std::unique_ptr<Model> model;
    // Declared after the model, so it is destroyed first and the model it was given outlives it.
    QQmlEngine engine;
};

TEST_F(NetworkRefusal, EveryRequestIsRefusedWithoutAConnection) {
    QNetworkAccessManager* manager = engine.networkAccessManager();
    ASSERT_TRUE(manager);
    for (const QString& url : {local("a.png").toString(), QStringLiteral("https://example.org/x"),
                               QStringLiteral("ftp://127.0.0.1/y")}) {
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(url))));
        // The spy is attached after get() has returned, so the failure has to arrive through the
        // event loop; a signal sent inside get() would be missed.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(5000)) << url.toStdString();
        // A listening server or an unknown host would end in another result, so this code tells a
        // refusal from an ordinary network failure.
        EXPECT_EQ(reply->error(), QNetworkReply::ContentAccessDenied) << url.toStdString();
        EXPECT_TRUE(reply->readAll().isEmpty());
    }
    std::unique_ptr<QNetworkReply> post(manager->post(QNetworkRequest(local("p")), "data"));
    QSignalSpy posted(post.get(), &QNetworkReply::finished);
    ASSERT_TRUE(posted.wait(5000));
    EXPECT_EQ(post->error(), QNetworkReply::ContentAccessDenied);
    EXPECT_FALSE(server.waitForNewConnection(200));
}

TEST_F(NetworkRefusal, AnImageFromOutsideFailsAndNoConnectionIsMade) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    ASSERT_TRUE(image) << component.errorString().toStdString();
    image->setProperty("source", local("remote.png"));
    // The load ends while events run, so the status is polled; the check below reports a timeout.
    testing_support::waitUntil(
        [&] { return image->property("status").toInt() == 3 /* Image.Error */; }, 5000);
    EXPECT_EQ(image->property("status").toInt(), 3);
    // A connection accepted while events ran would be queued here; the next line waits for a late
    // one.
    EXPECT_FALSE(server.hasPendingConnections());
    EXPECT_FALSE(server.waitForNewConnection(200));
}

} // namespace
