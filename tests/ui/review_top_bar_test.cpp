// The review window's top bar as drawn: a Delete label too long for its 190 points shrinks, down
// to three quarters of its size, before anything of it is cut.
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "tests/ui/WindowFinder.h"
#include "ui/ModelSingleton.h"

#include <QFontMetricsF>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace wf = window_finder;

class ReviewTopBarTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        engine.addImportPath(QStringLiteral("qrc:/"));
        Ui::provideModel(engine, model);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Dovane.Ui\nWindow {\n width: 1180; height: 200\n"
                          " visible: true\n ReviewTopBar { width: 1180; accountTag: \"\" }\n}\n",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        wf::settle(*window);
    }

    Model model;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ReviewTopBarTest, ALongDeleteLabelShrinksBeforeItIsCut) {
    QQuickItem* button = wf::first(window->contentItem(), "deleteButton");
    ASSERT_NE(button, nullptr);
    auto* label = button->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(label, nullptr);
    const double full = label->property("font").value<QFont>().pixelSize();

    // Too long for the label at its size, short enough at three quarters of it.
    const QString text = "Delete 1,234,567 messages";
    QFont font = label->property("font").value<QFont>();
    ASSERT_GT(QFontMetricsF(font).horizontalAdvance(text), label->width());
    font.setPixelSize(int(full * 0.75));
    ASSERT_LT(QFontMetricsF(font).horizontalAdvance(text), label->width());

    button->setProperty("text", text);
    wf::settle(*window);
    const double shown =
        label->property("fontInfo").value<QJSValue>().property("pixelSize").toNumber();
    EXPECT_LT(shown, full);
    EXPECT_GE(shown, std::floor(full * 0.75));
    EXPECT_FALSE(label->property("truncated").toBool());
    EXPECT_LE(label->property("contentWidth").toReal(), label->width());
}

} // namespace
