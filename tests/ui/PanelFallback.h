#pragma once
// The platform's own panels, which ask where the desktop has no file-chooser service: a test of
// them runs with no session bus, a window to hold them and a home folder of its own.
#include "platform/HomeFolderDouble.h"
#include "tests/support/TestHome.h"
#include "tests/ui/WindowFinder.h"

#include <QQuickWindow>
#include <QTest>

class PanelFallback : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/dovane-test-bus");
        owner_.resize(900, 720);
        owner_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
    }
    // Clicks a button of a panel; an answering one closes it, which then goes.
    static void press(QQuickWindow& window, QQuickItem* button) {
        ASSERT_NE(button, nullptr);
        window_finder::click(window, button);
    }

    platform::HomeFolderDouble home_{testing_support::baseDir() + "/home"};
    QQuickWindow owner_;
};
