#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <functional>

namespace {

// Runs the graphical program offscreen with a temporary home, ends it with a signal and reads
// its log.
class AppLifecycleTest : public HomeTest {
protected:
    void start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DOVANE_HOME", testing_support::baseDir());
        env.insert("HOME", home_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char* name : {"DOVANE_MAILBOX", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
            env.remove(name);
        program_.setProcessEnvironment(env);
        from_ = log().size();
        program_.start(testing_support::buildDir() + QStringLiteral("/bin/dovane"), {});
        ASSERT_TRUE(program_.waitForStarted(20000));
    }
    // Waits until this run's part of the log holds `text`.
    bool logged(const QString& text) {
        return eventually([&] { return log().mid(from_).contains(text); });
    }
    // Waits until codes.log holds `code`: the program notes it after the log line that names it.
    bool noted(const QString& code) {
        return eventually([&] {
            return QString::fromUtf8(testing_support::readFile(Paths::codes())).contains(code);
        });
    }
    // Polls `done` until it holds, the program ended, or 30 seconds passed.
    bool eventually(const std::function<bool()>& done) {
        QDeadlineTimer limit(30000);
        while (!limit.hasExpired()) {
            if (done()) return true;
            if (program_.state() == QProcess::NotRunning) return done();
            QThread::msleep(50);
        }
        return false;
    }
    static QString log() {
        QFile file(Paths::appLog());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void stop(int sig) {
        ::kill(pid_t(program_.processId()), sig);
        ASSERT_TRUE(program_.waitForFinished(30000));
    }

    QTemporaryDir home_;
    QProcess program_;
    qsizetype from_ = 0;
};

TEST_F(AppLifecycleTest, CleanQuitOnEitherSignalThenCrashDetection) {
    for (const int sig : {SIGTERM, SIGINT}) {
        start();
        ASSERT_TRUE(logged("pornire Dovane")) << sig;
        EXPECT_TRUE(QFileInfo::exists(Paths::runningFlag()));
        stop(sig);
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_TRUE(log().trimmed().endsWith("închidere curată")) << sig;
        EXPECT_FALSE(QFileInfo::exists(Paths::runningFlag())) << sig;
    }
    EXPECT_FALSE(log().contains("ULTIMA RULARE NU S-A ÎNCHIS CURAT"));

    start();
    ASSERT_TRUE(logged("pornire Dovane"));
    stop(SIGKILL);
    EXPECT_TRUE(QFileInfo::exists(Paths::runningFlag()));
    start();
    ASSERT_TRUE(logged("ULTIMA RULARE NU S-A ÎNCHIS CURAT"));
    EXPECT_TRUE(noted("DV-190"));
    stop(SIGTERM);
}

} // namespace
