/*
 * Checks that LogindPowerEvents turns the PrepareForSleep signal into sleeping and woke, and does
 * so only when the sender owns the logind service name. A private bus carries three connections:
 * the name's owner, an impostor and the program that listens. The impostor's signal is sent and
 * flushed ahead of the genuine one, so a listener that believed it would count two events.
 */
#include "platform/PowerEvents.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");

QDBusMessage prepareForSleep(bool starting) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    // The one argument tells the two events apart: true leads to sleeping, false to woke.
    signal << starting;
    return signal;
}

// Returns once the bus has handled everything `connection` sent before.
void flush(QDBusConnection& connection) {
    // The call blocks until the bus replies, and the bus handles one connection's messages in
    // order, so the reply proves that earlier signals were passed on.
    connection.interface()->isServiceRegistered(login1);
}

TEST(LogindPowerEvents, BelievesOnlyTheLogindService) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
    QDBusConnection logind = bus.connect(QStringLiteral("logind"));
    ASSERT_TRUE(logind.registerService(login1));
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    ASSERT_TRUE(bus.connect(QStringLiteral("program")).isConnected());

    platform::LogindPowerEvents power(QStringLiteral("program"));
    QSignalSpy sleeping(&power, &platform::PowerEvents::sleeping);
    QSignalSpy woke(&power, &platform::PowerEvents::woke);

    impostor.send(prepareForSleep(true));
    flush(impostor);
    logind.send(prepareForSleep(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sleeping.count() == 1; }));
    impostor.send(prepareForSleep(false));
    flush(impostor);
    logind.send(prepareForSleep(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return woke.count() == 1; }));
    // Leaves time for a surplus event to arrive before the exact counts are checked.
    QTest::qWait(50);
    EXPECT_EQ(sleeping.count(), 1);
    EXPECT_EQ(woke.count(), 1);
}

TEST(LogindPowerEvents, NoBusGivesNoEvents) {
    platform::LogindPowerEvents power(QStringLiteral("never-connected"));
    QSignalSpy sleeping(&power, &platform::PowerEvents::sleeping);
    QTest::qWait(20);
    EXPECT_EQ(sleeping.count(), 0);
}

} // namespace
