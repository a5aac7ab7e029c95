/*
 * Moves a simulated pointer over a box in a real window and checks the cursor shape and the
 * reported hover. The fixture builds the scene, hangs its root in the window and waits until that
 * is exposed, since the moves need a window on screen. The test then reaches the box and its click
 * feel through the root's alias properties, and switches the box off and on between moves.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A box with the click feel, beside empty space, in a real window.
const char* kScene = R"(
import QtQuick
import Dovane.Ui
Item {
    width: 240; height: 100
    property alias box: box
    property alias feel: feel
    Rectangle { id: box; width: 100; height: 100; ClickFeel { id: feel } }
}
)";

class PointerCursor : public ::testing::Test {
protected:
    void SetUp() override {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        window.resize(240, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void move(QPoint at) {
        QTest::mouseMove(&window, at);
        QCoreApplication::processEvents();
    }
    QQuickItem* child(const char* name) { return root->property(name).value<QQuickItem*>(); }

    QQmlEngine engine;
    QQuickWindow window;
    // Setting the parent item gives the root a visual parent only, so it is still owned here;
    // declared last, it goes before the window and the engine.
    std::unique_ptr<QQuickItem> root;
};

TEST_F(PointerCursor, PointingHandFollowsTheEnabledState) {
    move({200, 50});
    move({50, 50});
    EXPECT_TRUE(child("feel")->property("hovered").toBool());
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);

    child("box")->setEnabled(false);
    // Two pixels further on, still inside the 100-pixel box, so that the window gets a new
    // position after the change.
    move({52, 50});
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(child("feel")->property("hovered").toBool()); // still reported

    child("box")->setEnabled(true);
    move({54, 50});
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);

    move({200, 50});
    EXPECT_FALSE(child("feel")->property("hovered").toBool());
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
