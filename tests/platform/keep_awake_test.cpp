#include "platform/KeepAwake.h"
#include "platform/PowerEvents.h"
#include "tests/support/PrivateBus.h"

#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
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

// The read end reports end of file once every copy of the write end is closed; the event loop
// runs meanwhile, so that the answer of a call still on its way can land and be dropped.
bool closedEverywhere(int readEnd) {
    return QTest::qWaitFor([readEnd] {
        pollfd p{readEnd, POLLIN, 0};
        char c;
        return ::poll(&p, 1, 0) == 1 && ::read(readEnd, &c, 1) == 0;
    });
}

bool stillOpen(int readEnd) {
    QTest::qWait(100);
    pollfd p{readEnd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

// A fake logind on a private bus, answering on its own thread, and a program connection to it.
class InhibitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus_.ok()) GTEST_SKIP() << "no dbus-daemon";
        ASSERT_EQ(::pipe2(fds_, O_CLOEXEC), 0);
        logind_ = std::make_unique<FakeLogind>(fds_[1]);
        logind_->moveToThread(&thread_);
        thread_.start();
        QDBusConnection server = bus_.connect(QStringLiteral("logind"));
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/login1"), logind_.get(),
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.login1")));
        QDBusConnection program = bus_.connect(QStringLiteral("program"));
        if (!(program.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
            GTEST_SKIP() << "no descriptor passing";
    }
    void TearDown() override {
        thread_.quit();
        thread_.wait();
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }

    // Waits for logind's answer to reach the program, then drops the test's own copy of the
    // descriptor, so only the program's is left.
    void leaveOnlyTheProgramsCopy() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !logind_->call().isEmpty(); }));
        QTest::qWait(100);
        ::close(fds_[1]);
        fds_[1] = -1;
    }

    PrivateBus bus_;
    QThread thread_;
    int fds_[2] = {-1, -1};
    std::unique_ptr<FakeLogind> logind_;
};

TEST_F(InhibitTest, KeepAwakeHoldsAnIdleBlockUntilReleased) {
    platform::LogindKeepAwake keepAwake(QStringLiteral("program"));
    QElapsedTimer timer;
    timer.start();
    auto hold = keepAwake.begin(QStringLiteral("Export Dovane în curs"));
    EXPECT_LT(timer.elapsed(), 1000) << "never waits for the bus";
    leaveOnlyTheProgramsCopy();
    EXPECT_EQ(logind_->call(), (QStringList{"idle", "Dovane", "Export Dovane în curs", "block"}));
    EXPECT_TRUE(stillOpen(fds_[0]));
    hold.reset();
    EXPECT_TRUE(closedEverywhere(fds_[0]));
}

TEST_F(InhibitTest, AHoldReleasedBeforeTheAnswerDropsIt) {
    platform::LogindKeepAwake keepAwake(QStringLiteral("program"));
    keepAwake.begin(QStringLiteral("x")).reset();
    leaveOnlyTheProgramsCopy();
    EXPECT_TRUE(closedEverywhere(fds_[0]));
}

TEST_F(InhibitTest, PowerEventsDelaySleepWithADelayInhibitor) {
    platform::LogindPowerEvents power(QStringLiteral("program"));
    auto delay = power.delaySleep(QStringLiteral("înghețare"));
    leaveOnlyTheProgramsCopy();
    EXPECT_EQ(logind_->call(), (QStringList{"sleep", "Dovane", "înghețare", "delay"}));
    EXPECT_TRUE(stillOpen(fds_[0]));
    delay.reset();
    EXPECT_TRUE(closedEverywhere(fds_[0]));
}

TEST(LogindKeepAwake, NoBusStillGivesAHold) {
    platform::LogindKeepAwake keepAwake(QStringLiteral("never-connected"));
    EXPECT_NE(keepAwake.begin(QStringLiteral("x")), nullptr);
}

} // namespace

#include "keep_awake_test.moc"
