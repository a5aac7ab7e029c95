/*
 * Drives the desktop notification class against a fake notification server on a private D-Bus, and
 * its sounds against a shell script that records its arguments. The fake keeps the calls it
 * receives and hands out ids, so a test can compare what was sent with the id that shownId later
 * reports. Replies and player output arrive after the call has returned, so the tests wait with
 * qWaitFor, which keeps the event loop running, before they look at results.
 */
#include "platform/Notifications.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TestHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

namespace {

struct NotifyCall {
    QString app;
    uint replacesId;
    QString summary;
    QString body;
    QVariantMap hints;
    int timeout;
};

// A notification server that numbers notifications as the freedesktop servers do.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<NotifyCall> calls;

public slots:
    // Qt derives the D-Bus signature from these parameter types, here susssasa{sv}i. Changing a
    // type or the order makes the method another one to its callers.
    uint Notify(const QString& app, uint replacesId, const QString& /*icon*/,
                const QString& summary, const QString& body, const QStringList& /*actions*/,
                const QVariantMap& hints, int timeout) {
        calls.append({app, replacesId, summary, body, hints, timeout});
        // A non-zero id is handed back, so a replaced notification keeps its number. Otherwise the
        // counter is raised first, so ids start at 1 and 0 can mean "none". In the test below
        // "export" gets 1, "stale" gets 2, and the second "export" arrives with 1 and keeps it.
        return replacesId != 0 ? replacesId : ++last_;
    }

private:
    uint last_ = 0;
};

TEST(DesktopNotifications, TestBinariesAreNotTheProgram) {
    platform::DesktopNotifications desktop;
    EXPECT_FALSE(desktop.available());
    EXPECT_FALSE(desktop.programInFront()); // no window system here
}

TEST(DesktopNotifications, PostReplacesTheNotificationOfTheSameId) {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    QDBusConnection server = bus.connect("server");
    ASSERT_TRUE(server.isConnected());
    FakeNotificationServer fake;
    // The object goes on the bus before the service name is taken, so nobody can find the name
    // without an object behind it.
    ASSERT_TRUE(server.registerObject("/org/freedesktop/Notifications", &fake,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));
    // Opened under the name that DesktopNotifications is given below, so the connection exists
    // before the first post.
    ASSERT_TRUE(bus.connect("client").isConnected());

    platform::DesktopNotifications desktop("client", {});
    desktop.post("export", "Export finished", "12 messages saved.");
    // The id stays 0 until the server's reply has been handled, so this wait has to come before
    // the recorded call is examined.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shownId("export") != 0; }));
    ASSERT_EQ(fake.calls.size(), 1);
    // Taken as a copy, because later posts append to the list and could move its elements.
    const NotifyCall first = fake.calls[0];
    EXPECT_EQ(first.app, "Dovane");
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, "Export finished");
    EXPECT_EQ(first.body, "12 messages saved.");
    EXPECT_EQ(first.hints.value("suppress-sound"), QVariant(true));
    // In the notification protocol -1 leaves the display time to the server.
    EXPECT_EQ(first.timeout, -1);

    desktop.post("stale", "No scan in 8 days", "Open Dovane and scan.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.shownId("stale") != 0; }));
    desktop.post("export", "Export failed", "");
    // The id of "export" is already non-zero from the first post, so waiting on it would end at
    // once. The third recorded call is the sign that the new post arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.calls.size() == 3; }));
    EXPECT_EQ(fake.calls[1].replacesId, 0u);
    EXPECT_EQ(fake.calls[2].replacesId, desktop.shownId("export"));
    EXPECT_EQ(fake.calls[2].summary, "Export failed");
    EXPECT_NE(desktop.shownId("stale"), desktop.shownId("export"));
}

TEST(DesktopNotifications, SoundsRunThePlayer) {
    const QString out = testing_support::baseDir() + "/player.out";
    const QString player = testing_support::baseDir() + "/canberra-gtk-play";
    // The path is in single quotes so that the shell keeps it as one word even if it holds blanks.
    testing_support::writeFile(player, "#!/bin/sh\necho \"$@\" > '" + out.toUtf8() + "'\n");
    QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    platform::DesktopNotifications desktop("client-unused", player);
    desktop.playSound();
    // The shell creates the output file before echo fills it, so the wait is for a size above 0,
    // not for the file to exist.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(out).size() > 0; }));
    EXPECT_EQ(testing_support::readFile(out), "-i complete -d Dovane\n");

    desktop.beep();
    // The file still holds the line of the first sound, so the wait looks for the new text.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return testing_support::readFile(out).startsWith("-i bell"); }));
    EXPECT_EQ(testing_support::readFile(out), "-i bell -d Dovane\n");

    platform::DesktopNotifications silent("client-unused", {});
    silent.playSound(); // no player: nothing happens
    silent.beep();
}

} // namespace

#include "notifications_test.moc"
