/*
 * Opens the free-space confirmations as real windows and checks that the keyboard can only refuse:
 * Return or Enter answers no, and yes takes a click. Each dialog reports through a callback into
 * `result`, which stays empty until an answer arrives. In the typed variant a wrong number gives a
 * beep and a new window instead of an answer.
 */
#include "freespace/CleanupDialogs.h"
#include "platform/NotificationsDouble.h"
#include "tests/ui/AlertWindows.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <optional>

namespace {

using alert_windows::item;

// Types `text` key by key into the window's focused item.
void type(QWindow* window, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// The free-space confirmations in the platform's real alert window, answered by key and click.
class CleanupConfirmWindow : public ::testing::Test {
protected:
    // The alert titled `title`, shown and active so that keys reach it.
    QQuickWindow* active(const QString& title) {
        // Key events need an active window, so this waits for activation and gives nullptr if the
        // window does not appear or become active.
        QQuickWindow* window = alert_windows::shown(title);
        if (!window) return nullptr;
        window->requestActivate();
        return QTest::qWaitForWindowActive(window) ? window : nullptr;
    }
    bool answered() {
        // Waits up to ten seconds for any answer; a no also counts, as `result` then holds false.
        return QTest::qWaitFor([&] { return result.has_value(); }, 10000);
    }
    void typed(const QString& expected) {
        CleanupDialogs::confirmTyped(kTitle, "Type the number of messages to confirm.", expected,
                                     "Move", "Cancel", "Number of messages",
                                     [this](bool yes) { result = yes; });
    }

    static inline const QString kTitle = QStringLiteral("Move 1234 messages to Deleted Items?");
    platform::NotificationsDouble sounds;
    std::optional<bool> result;
};

TEST_F(CleanupConfirmWindow, ReturnAnswersNoInTheQuestion) {
    CleanupDialogs::confirm(kTitle, "They stay in your export.", "Move", "Cancel",
                            [this](bool yes) { result = yes; });
    QQuickWindow* window = active(kTitle);
    ASSERT_NE(window, nullptr);
    // Button 0 is the refusal and button 1 the action, the order the other tests rely on.
    EXPECT_EQ(item(window, "alertButton0")->property("text").toString(), "Cancel");
    EXPECT_EQ(item(window, "alertButton1")->property("text").toString(), "Move");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(answered());
    EXPECT_EQ(result, false);
}

TEST_F(CleanupConfirmWindow, ReturnAnswersNoWithTheExpectedCountTypedInTheField) {
    typed("1234");
    QQuickWindow* window = active(kTitle);
    ASSERT_NE(window, nullptr);
    QQuickItem* field = item(window, "alertField");
    // Typing before the field has focus would lose keys.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    type(window, "1234");
    EXPECT_EQ(field->property("text").toString(), "1234");
    QTest::keyClick(window, Qt::Key_Enter); // the keypad's key too
    ASSERT_TRUE(answered());
    EXPECT_EQ(result, false);
    EXPECT_EQ(sounds.beeps, 0);
}

TEST_F(CleanupConfirmWindow, AWrongCountBeepsAndAsksAgainWithItUntilTheRightOneIsClicked) {
    typed("1234");
    QQuickWindow* window = active(kTitle);
    ASSERT_NE(window, nullptr);
    type(window, "1243");
    ASSERT_TRUE(QMetaObject::invokeMethod(item(window, "alertButton1"), "clicked"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sounds.beeps == 1; }));
    EXPECT_FALSE(result.has_value());

    const QPointer<QQuickWindow> first(window);
    // Both windows have the same title, so the first must be destroyed before searching, or
    // shown() could find it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    QQuickWindow* again = alert_windows::shown(kTitle);
    ASSERT_NE(again, nullptr);
    QQuickItem* field = item(again, "alertField");
    EXPECT_EQ(field->property("text").toString(), "1243");
    // Spaces and tabs around the number are ignored: " 1234\t" passes as 1234, with no second
    // beep.
    field->setProperty("text", " 1234\t");
    ASSERT_TRUE(QMetaObject::invokeMethod(item(again, "alertButton1"), "clicked"));
    ASSERT_TRUE(answered());
    EXPECT_EQ(result, true);
    EXPECT_EQ(sounds.beeps, 1);
}

} // namespace
