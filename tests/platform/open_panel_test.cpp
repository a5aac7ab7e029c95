#include "platform/OpenPanel.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The file-chooser portal: answers after a pause, as a portal showing its window would; the
// chosen folder (empty: a refusal) comes as the request's Response signal.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
public:
    QString chosen;

public slots:
    QDBusObjectPath OpenFile(const QString&, const QString&, const QVariantMap& options) {
        QThread::msleep(500);
        if (chosen.isEmpty()) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("refused"));
            return {};
        }
        QString sender = message().service().mid(1);
        sender.replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                             u'/' + options.value(QStringLiteral("handle_token")).toString();
        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << 0u
                 << QVariantMap{{QStringLiteral("uris"),
                                 QStringList{QUrl::fromLocalFile(chosen).toString()}}};
        connection().send(response);
        return QDBusObjectPath(path);
    }
};

class OpenPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.ok()) GTEST_SKIP() << "no dbus-daemon";
        // The panel talks to the session bus: this test's private one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().toUtf8());
        portal_.moveToThread(&thread_);
        thread_.start();
        QDBusConnection server = bus_.connect(QStringLiteral("portal"));
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                          &portal_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    void TearDown() override {
        thread_.quit();
        thread_.wait();
    }

    // Asks for a folder; how long the call took and the answer once it came.
    struct Asked {
        qint64 callMs = 0;
        bool answered = false;
        std::optional<QString> folder;
    };
    std::shared_ptr<Asked> ask() {
        auto asked = std::make_shared<Asked>();
        QElapsedTimer timer;
        timer.start();
        platform::PortalOpenPanel().chooseFolder(QStringLiteral("Choose"),
                                                 [asked](const std::optional<QString>& folder) {
                                                     asked->answered = true;
                                                     asked->folder = folder;
                                                 });
        asked->callMs = timer.elapsed();
        return asked;
    }

    PrivateBus bus_;
    QThread thread_;
    FakePortal portal_;
};

// One test: the session bus is connected once per process, to this test's private bus.
TEST_F(OpenPanelTest, ReturnsAtOnceAndAnswersLater) {
    const struct {
        QString chosen; // empty: the portal refuses
        std::optional<QString> folder;
    } cases[] = {
        {QStringLiteral("/srv/exports/Dovane-Export_2026-03-14_0815"),
         QStringLiteral("/srv/exports/Dovane-Export_2026-03-14_0815")},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        portal_.chosen = c.chosen;
        const auto asked = ask();
        EXPECT_LT(asked->callMs, 400) << "never waits for the portal";
        EXPECT_FALSE(asked->answered);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked->answered; }, 10000));
        EXPECT_EQ(asked->folder, c.folder);
    }
}

} // namespace

#include "open_panel_test.moc"
