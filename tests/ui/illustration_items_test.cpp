/*
 * Shows illustration types of the screens' module in a real window and checks when they animate
 * and what they draw. The `running` property tells whether an item is moving; grabbed frames show
 * whether the picture really changed. Motion depends on the window, the item's visibility and the
 * desktop's settings, which come from one double shared by all tests and are put back before and
 * after each. A test therefore sets the desktop first when the item has to be built under that
 * setting.
 */
#include "platform/DesktopLookDouble.h"
#include "tests/support/FakeClock.h"
#include "ui/illustrations/EnvelopeItem.h"
#include "ui/illustrations/ExportFlowItem.h"
#include "ui/illustrations/StampItem.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The desktop's settings for the whole run: the appearance and the motion setting of the screens
// read it from their first use on.
platform::DesktopLookDouble& desktop() {
    // Created on the first call and never deleted, so the double outlives every test and no
    // destructor pulls it away at exit from code that still reads it.
    static auto* look = new platform::DesktopLookDouble;
    return *look;
}

class IllustrationTimer : public ::testing::Test {
protected:
    void SetUp() override {
        // Removed so that values set in the shell running the tests do not reach them.
        qunsetenv("DOVANE_REDUCE_MOTION");
        qunsetenv("DOVANE_APPEARANCE");
        desktop().setAnimations(true);
        desktop().setDark(false);
    }
    void TearDown() override {
        // The item goes first, so resetting the desktop does not set off reactions in an
        // illustration that is about to vanish.
        root.reset();
        desktop().setAnimations(true);
        desktop().setDark(false);
    }

    // `type` of the screens' module filling a 200 by 200 window.
    QQuickItem* show(const QByteArray& type) {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Dovane.Ui\n" + type + " { width: 200; height: 200 }", QUrl());
        // create() gives null when the QML does not load; the check then prints the component's
        // errors and the caller receives null, which is why the tests assert on the result.
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (!root) return nullptr;
        // This sets the visual parent only. The item is still owned by root, so the window does
        // not delete it.
        root->setParentItem(window.contentItem());
        window.resize(200, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return root.get();
    }
    static bool running(const QQuickItem* item) { return item->property("running").toBool(); }
    bool becomes(const QQuickItem* item, bool run) {
        // Waits with the event loop running and returns false on timeout. Needed for changes that
        // arrive through window events; changes made by a direct call are checked with running()
        // at once.
        return QTest::qWaitFor([&] { return running(item) == run; });
    }

    // Destroyed in reverse order: the item first, then the window it is shown in, then the engine
    // that created it.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(IllustrationTimer, TheEnvelopeMovesOnlyWhileSeenAndMotionIsAllowed) {
    QQuickItem* envelope = show("NIconAnimation");
    ASSERT_TRUE(envelope);
    EXPECT_TRUE(becomes(envelope, true));

    desktop().setAnimations(false); // the desktop asks for reduced motion
    EXPECT_FALSE(running(envelope));
    desktop().setAnimations(true);
    EXPECT_TRUE(running(envelope));

    window.hide();
    EXPECT_TRUE(becomes(envelope, false));
    window.show();
    EXPECT_TRUE(becomes(envelope, true));

    envelope->setVisible(false);
    EXPECT_FALSE(running(envelope));
    envelope->setVisible(true);
    EXPECT_TRUE(running(envelope));
}

TEST_F(IllustrationTimer, StoppedTheLastFrameStays) {
    FakeClock clock;
    // Switched off before the item is built, so the first frame grabbed is already a still one.
    desktop().setAnimations(false);
    QQuickItem* envelope = show("NIconAnimation");
    ASSERT_TRUE(envelope);
    const QImage appeared = window.grabWindow();
    // Two seconds pass on the fake clock only. The update requests a repaint, so an equal picture
    // means the phase was held, not that nothing was redrawn.
    clock.advanceMSecs(2000);
    envelope->update();
    EXPECT_EQ(window.grabWindow(), appeared);

    desktop().setAnimations(true); // resumes at the phase of the present moment
    EXPECT_TRUE(becomes(envelope, true));
    EXPECT_NE(window.grabWindow(), appeared);
}

TEST_F(IllustrationTimer, TheStillEnvelopeNeverMoves) {
    FakeClock clock;
    QQuickItem* envelope = show("NIconStill");
    ASSERT_TRUE(envelope);
    const QImage shown = window.grabWindow();
    // Motion is allowed by SetUp here, so the wait gives a wrongly started animation time to show
    // itself before the check.
    QTest::qWait(100);
    EXPECT_FALSE(running(envelope));
    clock.advanceMSecs(3000);
    envelope->update();
    EXPECT_EQ(window.grabWindow(), shown);
}

TEST_F(IllustrationTimer, ALayerIllustrationBuiltStillStaysStillUntilRebuilt) {
    desktop().setAnimations(false);
    QQuickItem* stamp = show("StampAnimation");
    ASSERT_TRUE(stamp);
    QTest::qWait(100);
    EXPECT_FALSE(running(stamp));
    desktop().setAnimations(true);
    EXPECT_FALSE(running(stamp)); // read only when building
    desktop().setDark(true);      // an appearance change builds it again, animated
    EXPECT_TRUE(stamp->property("dark").toBool());
    EXPECT_TRUE(becomes(stamp, true));
    window.hide();
    EXPECT_TRUE(becomes(stamp, false));
}

TEST_F(IllustrationTimer, TheProgressIllustrationFollowsItsChoice) {
    QQuickItem* art = show("ProgressIllustration");
    ASSERT_TRUE(art);
    // Looked up afresh on each call, because a new `anim` value puts another item in place and a
    // pointer kept from before could dangle.
    const auto shown = [&]() -> QQuickItem* {
        const QList<QQuickItem*> loaded = art->childItems().at(0)->childItems();
        return loaded.isEmpty() ? nullptr : loaded.first();
    };
    EXPECT_TRUE(qobject_cast<EnvelopeItem*>(shown()));
    art->setProperty("anim", QStringLiteral("stamps"));
    EXPECT_TRUE(qobject_cast<StampItem*>(shown()));
    art->setProperty("anim", QStringLiteral("export-network"));
    auto* flow = qobject_cast<ExportFlowItem*>(shown());
    ASSERT_TRUE(flow);
    // Only the part after "export-" reaches the item as its kind.
    EXPECT_EQ(flow->kind(), QStringLiteral("network"));
    EXPECT_EQ(flow->width(), 200);
    EXPECT_TRUE(becomes(flow, true));
}

} // namespace
