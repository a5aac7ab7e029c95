#include "platform/KeepAwake.h"
#include "tests/support/PrivateBus.h"

#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// logind's Inhibit: hands out the write end of a pipe, so the test sees when the last copy of
// the descriptor closes (its read end then reports end of file).
class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeLogind(int writeEnd) : writeEnd_(writeEnd) {}
    QStringList call() const {
        QMutexLocker lock(&mutex_);
        return call_;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        QMutexLocker lock(&mutex_);
        call_ = {what, who, why, mode};
        return QDBusUnixFileDescriptor(writeEnd_);
    }

private:
    int writeEnd_;
    mutable QMutex mutex_;
    QStringList call_;
};

bool closedEverywhere(int readEnd) {
    pollfd p{readEnd, POLLIN, 0};
    char c;
    return ::poll(&p, 1, 2000) == 1 && ::read(readEnd, &c, 1) == 0;
}

bool stillOpen(int readEnd) {
    pollfd p{readEnd, POLLIN, 0};
    return ::poll(&p, 1, 50) == 0;
}

TEST(LogindKeepAwake, HoldsTheInhibitorUntilReleased) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "no dbus-daemon";
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);

    // The fake answers on its own thread while the program's call blocks.
    QThread thread;
    FakeLogind logind(fds[1]);
    logind.moveToThread(&thread);
    thread.start();
    QDBusConnection server = bus.connect(QStringLiteral("logind"));
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/login1"), &logind,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.login1")));
    QDBusConnection program = bus.connect(QStringLiteral("program"));
    if (!(program.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        GTEST_SKIP() << "no descriptor passing";

    platform::LogindKeepAwake keepAwake(QStringLiteral("program"));
    auto hold = keepAwake.begin(QStringLiteral("Export Dovane în curs"));
    ::close(fds[1]); // only the program's copy is left
    EXPECT_EQ(logind.call(),
              (QStringList{"sleep:idle", "Dovane", "Export Dovane în curs", "block"}));
    EXPECT_TRUE(stillOpen(fds[0]));
    hold.reset();
    EXPECT_TRUE(closedEverywhere(fds[0]));
    ::close(fds[0]);
    thread.quit();
    thread.wait();
}

TEST(LogindKeepAwake, NoBusStillGivesAHold) {
    platform::LogindKeepAwake keepAwake(QStringLiteral("never-connected"));
    EXPECT_NE(keepAwake.begin(QStringLiteral("x")), nullptr);
}

} // namespace

#include "keep_awake_test.moc"
