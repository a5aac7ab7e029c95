/*
 * Drives the two confirmation dialogs through doubles that record the alerts shown and count the
 * beeps. A test either sets a script of answers beforehand, so that the dialog finishes within the
 * call, or answers the open alert by hand to look at the state in between. The dialog's callback
 * reports the outcome as yes or no.
 */
#include "freespace/CleanupDialogs.h"

#include "platform/AlertsDouble.h"
#include "platform/NotificationsDouble.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Alert;
using platform::AlertAnswer;

// Positions in the alert's button list, which holds Cancel first; a script answers with these
// numbers, so they must follow that order.
constexpr int kCancel = 0;
constexpr int kConfirm = 1;

class CleanupDialogsTest : public ::testing::Test {
protected:
    // An empty result means that the callback never ran, which differs from a no. The callback
    // writes to a local variable, so the script has to answer before this method returns.
    std::optional<bool> confirm(bool destructive = true) {
        std::optional<bool> result;
        CleanupDialogs::confirm(
            "Turn on deleting?", "Dovane will be able to move messages.", "Turn on", "Cancel",
            [&](bool yes) { result = yes; }, destructive);
        return result;
    }
    std::optional<bool> typed(const QString& expected = "1234") {
        std::optional<bool> result;
        CleanupDialogs::confirmTyped("Move 1234 messages?", "Type the number to confirm.", expected,
                                     "Move", "Cancel", "Number of messages",
                                     [&](bool yes) { result = yes; });
        return result;
    }

    platform::AlertsDouble alerts;
    platform::NotificationsDouble sounds;
};

TEST_F(CleanupDialogsTest, CancelComesFirstAndAnswersReturnWhileConfirmCanOnlyBeClicked) {
    alerts.script = {{kConfirm, {}}, {kCancel, {}}, {-1, {}}};
    EXPECT_EQ(confirm(), true);
    EXPECT_EQ(confirm(), false);
    EXPECT_EQ(confirm(), false); // closed without a button
    const Alert& shown = alerts.shown.first();
    EXPECT_EQ(shown.title, "Turn on deleting?");
    EXPECT_EQ(shown.text, "Dovane will be able to move messages.");
    EXPECT_EQ(shown.buttons, (QStringList{"Cancel", "Turn on"}));
    EXPECT_EQ(shown.returnButton, kCancel);
    EXPECT_EQ(shown.field, std::nullopt);
}

TEST_F(CleanupDialogsTest, OnlyADestructiveQuestionWarnsAndMarksItsConfirmButton) {
    alerts.script = {{kCancel, {}}, {kCancel, {}}};
    confirm();
    confirm(false);
    EXPECT_EQ(alerts.shown[0].style, Alert::Style::warning);
    EXPECT_EQ(alerts.shown[0].destructiveButton, kConfirm);
    EXPECT_FALSE(alerts.shown[0].firstDestructive);
    EXPECT_EQ(alerts.shown[1].style, Alert::Style::informational);
    EXPECT_EQ(alerts.shown[1].destructiveButton, -1);
}

TEST_F(CleanupDialogsTest, TheTypedCountMayHaveBlanksAroundItButNothingElse) {
    const QList<std::pair<QString, bool>> cases{
        {"1234", true},    {"  1234\t", true}, {"\u00a01234\u2003", true},
        {"1234\n", false}, {"1,234", false},   {"1235", false},
        {"", false},       {"12 34", false},   {"\n1234", false},
    };
    for (const auto& [entry, accepted] : cases) {
        // The second answer is there for wrong entries, which open the question again; Cancel then
        // ends it with a no. A right entry finishes on the first answer.
        alerts.script = {{kConfirm, entry}, {kCancel, {}}};
        EXPECT_EQ(typed(), accepted) << entry.toStdString();
    }
    EXPECT_EQ(sounds.beeps, 6); // each wrong entry beeped before it was asked again
}

TEST_F(CleanupDialogsTest, AWrongEntryBeepsAndAsksAgainWithWhatWasTyped) {
    std::optional<bool> result;
    CleanupDialogs::confirmTyped("Move 1234 messages?", "Type the number.", "1234", "Move",
                                 "Cancel", "Number of messages", [&](bool yes) { result = yes; });
    ASSERT_EQ(alerts.shown.size(), 1);
    // A copy, because the next alert is appended to the list and could leave a reference into it
    // dangling.
    const Alert first = alerts.shown.first();
    EXPECT_EQ(first.style, Alert::Style::warning);
    EXPECT_EQ(first.field, "Number of messages");
    EXPECT_EQ(first.fieldText, "");
    EXPECT_EQ(first.returnButton, kCancel);
    EXPECT_EQ(first.destructiveButton, kConfirm);

    ASSERT_TRUE(alerts.answer({kConfirm, "1243"}));
    // A wrong entry does not call back at all: the question is still open, neither yes nor no.
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(sounds.beeps, 1);
    ASSERT_EQ(alerts.shown.size(), 2);
    EXPECT_EQ(alerts.shown[1].fieldText, "1243");
    EXPECT_EQ(alerts.shown[1].buttons, first.buttons);

    ASSERT_TRUE(alerts.answer({kConfirm, "1234 "}));
    EXPECT_EQ(result, true);
    EXPECT_EQ(sounds.beeps, 1);
}

TEST_F(CleanupDialogsTest, CancelAfterAWrongEntryGivesNo) {
    // The last answer carries the right number but comes with Cancel, and the button decides.
    alerts.script = {{kConfirm, "12"}, {kConfirm, "123"}, {kCancel, "1234"}};
    EXPECT_EQ(typed(), false);
    EXPECT_EQ(sounds.beeps, 2);
    EXPECT_EQ(alerts.shown.size(), 3);
}

TEST_F(CleanupDialogsTest, AnEmptyEntryMatchesAnEmptyExpectedTextAtOnce) {
    alerts.script = {{kConfirm, ""}};
    EXPECT_EQ(typed(""), true);
    EXPECT_EQ(sounds.beeps, 0);
}

} // namespace
