#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TestHome.h"
#include "tests/ui/WindowFinder.h"
#include "ui/MainWindow.h"
#include "ui/root/QuitGuard.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <optional>
#include <string>

namespace {

// Loads the main window with DOVANE_NATIVE_DECORATIONS set to `native` (none: unset), checks it
// and closes it; no QML warning may arise on the way.
void openAndClose(const std::optional<std::string>& native, bool frameless) {
    const EnvOverride frame("DOVANE_NATIVE_DECORATIONS", native);
    QStringList warnings;
    {
        Model model;
        QQmlApplicationEngine engine;
        QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const auto& e : list)
                warnings << e.toString();
        });
        ASSERT_TRUE(Ui::loadMainWindow(engine, model, 720));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->title(), "Dovane"); // the text table's "app.title"
        EXPECT_EQ(window->flags().testFlag(Qt::FramelessWindowHint), frameless);
        // No title bar lies over the content, so the window is the whole layout.
        EXPECT_EQ(window->width(), 900);
        EXPECT_EQ(window->height(), 720);
        EXPECT_EQ(model.titlebarInset(), 0);
        // The size is fixed, so the zoom button has nothing to do: it is disabled and a click on
        // it leaves the window as it was.
        auto* zoom = window->findChild<QQuickItem*>("zoomButton");
        ASSERT_NE(zoom, nullptr);
        EXPECT_FALSE(zoom->isEnabled());
        if (frameless) {
            const QPointF centre = zoom->mapToScene({zoom->width() / 2, zoom->height() / 2});
            QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
            QCoreApplication::processEvents();
            EXPECT_NE(window->visibility(), QWindow::FullScreen);
        }
        model.setMode(AppMode::pro);
        EXPECT_EQ(window->width(), 1180);
        EXPECT_EQ(window->height(), 720);
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(HomeTest, MainWindowDrawsItsOwnTitleStrip) {
    openAndClose(std::nullopt, true);
}

TEST_F(HomeTest, MainWindowKeepsTheWindowManagersFrameWhenAsked) {
    openAndClose(std::string("1"), false);
}

// Ctrl+Q goes through the quit guard: while work runs it asks, and nothing closes.
TEST_F(HomeTest, QuitKeysAskWhileWorkRuns) {
    platform::AlertsDouble alerts;
    Model model;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(Ui::loadMainWindow(engine, model, 720));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    int quits = 0;
    const QuitGuard guard(*window, model, [&] { ++quits; });
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    model.setStep(Step::exporting);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown.first().title, "Operation in progress");
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(alerts.answer({1, {}}));
    EXPECT_EQ(quits, 1);
}

} // namespace

// During an export the tabs are disabled and a press on one falls through to the title strip:
// clicks there never ask the window manager to move the window, which would go on moving it
// after the release; a drag does, once.
TEST_F(HomeTest, OnlyADragOnTheTitleStripMovesTheWindow) {
    Model model;
    QQmlApplicationEngine engine;
    ASSERT_TRUE(Ui::loadMainWindow(engine, model, 720));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    model.setStep(Step::exporting);
    QCoreApplication::processEvents();
    auto* drag = window->findChild<QQuickItem*>("dragArea");
    ASSERT_NE(drag, nullptr);
    const auto at = [&](const char* name) {
        QQuickItem* item = window_finder::first(window->contentItem(), name);
        EXPECT_NE(item, nullptr) << name;
        return item ? item->mapToScene({item->width() / 2, item->height() / 2}).toPoint()
                    : QPoint();
    };
    for (const char* name : {"tab-history", "tab-about", "zoomButton"}) {
        QQuickItem* item = window_finder::first(window->contentItem(), name);
        ASSERT_NE(item, nullptr) << name;
        EXPECT_FALSE(item->isEnabled()) << name;
        QTest::mouseClick(window, Qt::LeftButton, {}, at(name));
        QCoreApplication::processEvents();
        EXPECT_FALSE(drag->property("moving").toBool()) << name;
    }
    EXPECT_EQ(model.tab(), NavTab::scan) << "a disabled tab does nothing";

    const QPoint from = at("tab-history");
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + QPoint(2, 1));
    EXPECT_FALSE(drag->property("moving").toBool()) << "within the drag distance";
    QTest::mouseMove(window, from + QPoint(30, 12));
    EXPECT_TRUE(drag->property("moving").toBool());
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(30, 12));
}
