#include "platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

// Both signals end the event loop through the same quit, on the main thread, and the process
// survives them.
TEST(QuitSignals, TermAndIntQuitTheEventLoop) {
    int quits = 0;
    ASSERT_TRUE(platform::quitOnSignals([&] {
        ++quits;
        QCoreApplication::exit(0);
    }));
    EXPECT_FALSE(platform::quitOnSignals([] {})) << "installed once";
    for (const int sig : {SIGTERM, SIGINT}) {
        bool late = false;
        QTimer::singleShot(0, [sig] { std::raise(sig); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            late = true;
            QCoreApplication::exit(1);
        });
        guard.start(20000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << sig;
        EXPECT_FALSE(late) << sig;
    }
    EXPECT_EQ(quits, 2);
}
