// The review window's top bar as drawn: a Delete label too long for its 190 points shrinks, down
// to three quarters of its size, before anything of it is cut.
#include "tests/ui/ScreenScene.h"

#include <QFontMetricsF>
#include <QJSValue>

#include <gtest/gtest.h>

namespace {

class ReviewTopBarTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        ASSERT_NO_FATAL_FAILURE(
            show("import QtQuick\nimport Dovane.Ui\nReviewTopBar { accountTag: \"\" }", 1180, 130));
        settle();
    }
};

TEST_F(ReviewTopBarTest, ALongDeleteLabelShrinksBeforeItIsCut) {
    QQuickItem* button = find("deleteButton");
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
    settle();
    const double shown =
        label->property("fontInfo").value<QJSValue>().property("pixelSize").toNumber();
    EXPECT_LT(shown, full);
    EXPECT_GE(shown, std::floor(full * 0.75));
    EXPECT_FALSE(label->property("truncated").toBool());
    EXPECT_LE(label->property("contentWidth").toReal(), label->width());
}

} // namespace
