/*
 * Shows real alert windows through QuickAlerts and answers them as a user would, by a button or by
 * closing the window. Each test fills an Alert, shows it with a callback that stores the answer,
 * finds the window by its title and then runs events until the answer arrives. The fixture swaps
 * in a message handler for the length of a test, so a warning from the alert's QML fails the test
 * even when the answer is right.
 */
#include "platform/Alerts.h"
#include "tests/support/EventWait.h"
#include "tests/ui/AlertWindows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWindow>

#include <optional>

namespace {

// Global because a Qt message handler is a plain function and can carry no state of its own. SetUp
// empties it, so one test's warnings do not count against the next.
QStringList warnings;

// Keeps warnings, critical and fatal messages; debug and info output does not fail a test.
void collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) warnings.append(text);
}

using alert_windows::item;

// Takes the answer by reference because the callback fills the caller's variable while events run
// here; a copy would stay empty. After 10 seconds without an answer it returns an empty value,
// which the callers' assertions catch.
std::optional<platform::AlertAnswer> waitAnswer(const std::optional<platform::AlertAnswer>& a) {
    testing_support::waitUntil([&] { return a.has_value(); }, 10000);
    return a;
}

class AlertWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        warnings.clear();
        previous_ = qInstallMessageHandler(collect);
    }
    // Puts the earlier handler back, so messages of later tests do not land in this list.
    void TearDown() override { qInstallMessageHandler(previous_); }

    QtMessageHandler previous_ = nullptr;
    platform::QuickAlerts alerts_;
};

TEST_F(AlertWindowTest, TheChosenButtonAndTheTypedTextComeBack) {
    platform::Alert alert;
    alert.style = platform::Alert::Style::critical;
    alert.title = "Delete “Export” permanently?";
    alert.text = "It holds 3 files.";
    alert.buttons = {"Delete permanently", "Cancel"};
    alert.firstDestructive = true;
    // A field text makes the alert show its input, with this text as the placeholder and not as
    // typed content.
    alert.field = "Export";
    std::optional<platform::AlertAnswer> answer;
    alerts_.show(alert, [&](const platform::AlertAnswer& a) { answer = a; });

    QQuickWindow* window = alert_windows::shown(alert.title);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->modality(), Qt::ApplicationModal);
    auto* field = item(window, "alertField");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->property("placeholderText").toString(), "Export");
    // The space and the line break are there on purpose: the answer must bring the typed text back
    // untrimmed.
    field->setProperty("text", " Export\n");
    QQuickItem* first = item(window, "alertButton0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("text").toString(), "Delete permanently");
    // These signals are declared in QML and Qt Quick Controls, with no C++ type to point at:
    // the call is checked to have reached one.
    ASSERT_TRUE(QMetaObject::invokeMethod(first, "clicked"));

    answer = waitAnswer(answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->button, 0);
    EXPECT_EQ(answer->field, " Export\n");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(AlertWindowTest, ClosingTheWindowAnswersNoButtonOnce) {
    platform::Alert alert;
    alert.title = "Temporary export copies";
    alert.buttons = {"Delete", "Show in File Manager", "Later"};
    // Counted apart from the stored answer, since a second call would merely overwrite that and go
    // unseen.
    int answers = 0;
    std::optional<platform::AlertAnswer> answer;
    alerts_.show(alert, [&](const platform::AlertAnswer& a) {
        ++answers;
        answer = a;
    });
    QQuickWindow* window = alert_windows::shown(alert.title);
    ASSERT_NE(window, nullptr);
    // No field text was given, so the input item exists but stays hidden.
    EXPECT_FALSE(item(window, "alertField")->isVisible());
    ASSERT_NE(item(window, "alertButton2"), nullptr);
    window->close();
    answer = waitAnswer(answer);
    ASSERT_TRUE(answer);
    // Buttons are numbered from 0 in the order given, so -1 can stand for a window closed without
    // a choice.
    EXPECT_EQ(answer->button, -1);
    // Events run on for 50 ms after the first answer, giving a second one from the closing window
    // time to arrive and be counted.
    testing_support::runEventsFor(50);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// An open alert takes new words in place (the quit question once its work ended); once answered
// it takes none.
TEST_F(AlertWindowTest, AnOpenAlertTakesNewWordsUntilItIsAnswered) {
    platform::Alert alert;
    alert.title = "Operation in progress";
    alert.text = "If you quit now, the running operation stops.";
    alert.buttons = {"Stay", "Quit anyway"};
    std::optional<platform::AlertAnswer> answer;
    // The returned function changes the words of this one alert and stays callable after the
    // answer.
    const platform::Alerts::Reword reword =
        alerts_.showRewordable(alert, [&](const platform::AlertAnswer& a) { answer = a; });
    ASSERT_TRUE(reword);
    QQuickWindow* window = alert_windows::shown(alert.title);
    ASSERT_NE(window, nullptr);

    platform::Alert words;
    words.title = "The operation has ended";
    words.text = "Nothing is running now.";
    words.buttons = {"Stay", "Quit"};
    reword(words);
    EXPECT_EQ(window->title(), words.title);
    EXPECT_EQ(item(window, "alertTitle")->property("text").toString(), words.title);
    EXPECT_EQ(item(window, "alertText")->property("text").toString(), words.text);
    // The button is looked up anew on each try and may be missing for a moment, so the test does
    // not rely on the item surviving the change of words.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QQuickItem* quit = item(window, "alertButton1");
        return quit && quit->property("text").toString() == "Quit";
    }));
    ASSERT_TRUE(QMetaObject::invokeMethod(item(window, "alertButton1"), "clicked"));
    answer = waitAnswer(answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->button, 1);
    reword(alert); // answered: the window is gone or going, and nothing changes
    testing_support::runEventsFor(50);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The quit question and its kind: the style's sign, the theme's colours and font, and a place
// over the window it belongs to.
TEST_F(AlertWindowTest, AWarningTakesTheLookAndSitsOverItsWindow) {
    QWindow owner;
    owner.setGeometry(100, 80, 900, 720);
    owner.show();
    platform::AlertLook look;
    look.window = QColor(0x202124);
    look.text = QColor(0xE8EAED);
    look.warning = QColor(0xFFB300);
    look.font = QFont("DejaVu Sans", 15);
    // The function reads the local look by reference, so it must not stay installed beyond this
    // test.
    platform::setAlertLook([&] { return look; });

    platform::Alert alert;
    alert.style = platform::Alert::Style::warning;
    alert.title = "Quit while working?";
    alert.buttons = {"Stay", "Quit anyway"};
    std::optional<platform::AlertAnswer> answer;
    alerts_.show(alert, [&](const platform::AlertAnswer& a) { answer = a; });
    QQuickWindow* window = alert_windows::shown(alert.title);
    // Taken back before the next assertion, which could leave the test early and keep a function
    // that refers to a dead local.
    platform::setAlertLook({});
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->transientParent(), &owner);
    // With the geometry set above the owner's centre is (549, 439): QRect halves 100 + 999 and 80
    // + 799 and rounds down.
    EXPECT_EQ(window->geometry().center(), owner.geometry().center());
    EXPECT_EQ(window->color(), look.window);
    QQuickItem* icon = item(window, "alertIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    // The icon's colour follows the alert's style, here the look's warning colour, while the title
    // takes the plain text colour.
    EXPECT_EQ(icon->property("color").value<QColor>(), look.warning);
    QQuickItem* title = item(window, "alertTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("color").value<QColor>(), look.text);
    EXPECT_EQ(title->property("font").value<QFont>().family(), "DejaVu Sans");
    window->close();
    ASSERT_TRUE(waitAnswer(answer));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
