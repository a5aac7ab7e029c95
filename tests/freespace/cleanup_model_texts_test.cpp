/*
 * Pins the static helpers of CleanupModel that turn counts, folder names, message data and restore
 * outcomes into displayed text or into grouping keys. They are called without a model object or
 * stored state, so the tests can run in any order. Small builders fill in the fields a case needs
 * and leave the rest at their defaults.
 */
#include "freespace/CleanupModel.h"

#include <gtest/gtest.h>

namespace {

// The singular belongs to exactly 1, so 0 and -1 take the plural, and thousands are separated by a
// comma.
TEST(CleanupTexts, CountsAreGroupedWithTheSingularOnlyForOne) {
    EXPECT_EQ(CleanupModel::countText(1), "1 message");
    EXPECT_EQ(CleanupModel::countText(0), "0 messages");
    EXPECT_EQ(CleanupModel::countText(-1), "-1 messages");
    EXPECT_EQ(CleanupModel::countText(12345), "12,345 messages");
}

// The prefix is removed once, at the start, with its slash and in its exact case. "[Google
// Mail]/[Gmail]/Spam" thus keeps its second prefix, and "[Gmail]" without a slash stays whole.
TEST(CleanupTexts, OnlyOneExactGmailPrefixIsShortened) {
    const QList<std::pair<QString, QString>> cases{
        {"[Gmail]/Sent Mail", "Sent Mail"},
        {"[Google Mail]/Drafts", "Drafts"},
        {"[Google Mail]/[Gmail]/Spam", "[Gmail]/Spam"},
        {"[gmail]/Sent Mail", "[gmail]/Sent Mail"},
        {"[Gmail]", "[Gmail]"},
        {"Inbox/[Gmail]/x", "Inbox/[Gmail]/x"},
        {"", ""},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(CleanupModel::shortFolder(name), shown) << name.toStdString();
}

Cleanup::Meta received(const QString& text) {
    Cleanup::Meta meta;
    meta.received = text;
    return meta;
}

// The first four characters must all be digits and both limits count as valid. Anything else gives
// 0, the value for no year: " 2024" fails because its first four characters include the space.
TEST(CleanupTexts, TheYearKeyIsTheLeadingYearFrom1900To2200) {
    const QList<std::pair<QString, int>> cases{
        {"2024-05-02 10:15:00", 2024},
        {"1900-01-01", 1900},
        {"2200", 2200},
        {"1899-12-31", 0},
        {"2201-01-01", 0},
        {"", 0},
        {"20a4-01-01", 0},
        {"202", 0},
        {" 2024", 0},
    };
    for (const auto& [text, year] : cases)
        EXPECT_EQ(CleanupModel::yearKey(received(text)), year) << text.toStdString();
}

TEST(CleanupTexts, AnEmptyFolderAndNoCategoriesShareTheKeyOfNoValue) {
    Cleanup::Meta meta;
    // A control character stands for "no value", so the key does not look like an ordinary folder
    // or category name. A message without categories gets a list holding this one key, not an
    // empty list.
    const QString none(QChar(0x0001));
    EXPECT_EQ(CleanupModel::folderKey(meta), none);
    EXPECT_EQ(CleanupModel::labelKeys(meta), QStringList{none});
    meta.folder = "Inbox/Bills";
    meta.categories = {"Red", "Blue"};
    EXPECT_EQ(CleanupModel::folderKey(meta), "Inbox/Bills");
    EXPECT_EQ(CleanupModel::labelKeys(meta), (QStringList{"Red", "Blue"}));
}

Cleanup::RestoreOutcome restored(int imported, int movedBack, int duplicates, int problems,
                                 QStringList notVerified) {
    Cleanup::RestoreOutcome outcome;
    outcome.imported = imported;
    outcome.movedBack = movedBack;
    outcome.skippedDuplicate = duplicates;
    // The sentence uses the number of problems, so default-constructed entries are enough.
    outcome.problems.resize(problems);
    outcome.notVerified = notVerified;
    return outcome;
}

TEST(CleanupTexts, TheRestoreSentenceAddsOnlyWhatHappened) {
    // Imported and moved back are added up: 3 + 2 = 5. The part about original dates counts the 2
    // moved back alone.
    EXPECT_EQ(CleanupModel::restoreText(restored(3, 2, 1, 0, {}), 0, 0),
              "Restored: 5. Already in Outlook: 1. 2 came back from Deleted Items with their "
              "original dates.");
    // "Already in Outlook" appears even at 0, while the other zero parts are left out. The last
    // figure joins 1 problem with 2 unverified messages to make 3.
    EXPECT_EQ(CleanupModel::restoreText(restored(1, 0, 0, 1, {"b", "c"}), 2, 4),
              "Restored: 1. Already in Outlook: 0. Recreated 2 missing folder(s). Not restored: "
              "4 message(s) whose account is no longer in Outlook. Could not be restored: 3.");
    // Counts are grouped as on every other screen.
    EXPECT_EQ(CleanupModel::restoreText(restored(0, 1287, 1057, 1001, {}), 1002, 1003),
              "Restored: 1,287. Already in Outlook: 1,057. 1,287 came back from Deleted Items "
              "with their original dates. Recreated 1,002 missing folder(s). Not restored: 1,003 "
              "message(s) whose account is no longer in Outlook. Could not be restored: 1,001.");
}

} // namespace
