/*
 * Tests the texts the model builds for display: translated lookups, numbers, dates and ages,
 * account names, paths and the titles of the working screen. Many tests are tables of input and
 * expected text run against the fixture's model. The clock starts at 2026-03-14 09:30 and the home
 * folder is /home/ana, so results don't depend on the machine or the day.
 */
#include "model/Model.h"
#include "platform/HomeFolderDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

namespace {

class TextHelpers : public HomeTest {
protected:
    // Clock and home come before the model because members are built in this order and destroyed
    // in reverse, which keeps both in place for the model's whole life.
    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    platform::HomeFolderDouble home{"/home/ana"};
    Model model;
};

} // namespace

// A missing key comes back as itself and an unfilled placeholder stays in the text, so a gap is
// visible instead of leaving an empty label.
TEST_F(TextHelpers, LookupKeepsMissingKeysAndUnfilledPlaceholders) {
    EXPECT_EQ(model.t("no.such.key"), "no.such.key");
    EXPECT_EQ(model.t("age.days"), "{n} days ago");
    EXPECT_EQ(model.t("age.days", {}), "{n} days ago");
    EXPECT_EQ(model.t("age.days", {{"n", "4"}}), "4 days ago");
}

TEST_F(TextHelpers, NumbersAndCountsUseEnglishGrouping) {
    const std::pair<qint64, const char*> numbers[] = {
        {0, "0"}, {999, "999"}, {1234567, "1,234,567"}, {-1500, "-1,500"}};
    for (const auto& [n, text] : numbers)
        EXPECT_EQ(model.num(n), text) << n;
    const std::pair<qint64, const char*> counts[] = {
        {1, "1 message"}, {0, "0 messages"}, {2500, "2,500 messages"}};
    for (const auto& [n, text] : counts)
        EXPECT_EQ(model.countText(n), text) << n;
}

TEST_F(TextHelpers, DatesOfStoredStamps) {
    struct Case {
        QString stamp;
        QString shortDate;
        QString age;
        QString when;
    };
    // The age counts days, 365 + 7 = 372 for 2025-03-07. Tomorrow's stamp has the age today, but
    // whenText gives its date, as it names only the same calendar day. Text that is no stamp comes
    // back unchanged, without an age.
    const Case cases[] = {
        {"2026-03-14 08:05", "3/14/26", "today", "today 08:05"},
        {"2026-03-15 10:00", "3/15/26", "today", "3/15/26"}, // tomorrow
        {"2026-03-13 23:50", "3/13/26", "yesterday", "3/13/26"},
        {"2025-03-07 12:00", "3/7/25", "372 days ago", "3/7/25"},
        {"not a stamp", "not a stamp", "", "not a stamp"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.shortDate(c.stamp), c.shortDate) << c.stamp.toStdString();
        EXPECT_EQ(model.ageText(c.stamp), c.age) << c.stamp.toStdString();
        EXPECT_EQ(model.whenText(c.stamp), c.when) << c.stamp.toStdString();
    }
}

TEST_F(TextHelpers, AgesCountCalendarDaysAcrossMidnight) {
    // At 00:10 a stamp from 23:50 is only 20 minutes old and still yesterday, as dates are
    // compared and not elapsed hours.
    clock.set(QDateTime(QDate(2026, 3, 14), QTime(0, 10)));
    EXPECT_EQ(model.ageText("2026-03-13 23:50"), "yesterday");
    EXPECT_EQ(model.ageText("2026-03-12 00:05"), "2 days ago");
}

TEST_F(TextHelpers, DoneBadges) {
    EXPECT_EQ(model.doneBadge("badge.exported", "2026-03-12 10:00"),
              "✓ exported 3/12/26 · 2 days ago");
    // Without a stamp both the date and the age are left out; the false argument drops the check
    // mark.
    EXPECT_EQ(model.doneBadge("badge.exported", ""), "✓ exported");
    EXPECT_EQ(model.doneBadge("badge.exported", "", false), "exported");
}

TEST_F(TextHelpers, AccountsAndLists) {
    EXPECT_EQ(model.accLabel("Pe acest Mac"), "On this Mac");
    EXPECT_EQ(model.accLabel("ana@example.com"), "ana@example.com");
    const std::pair<const char*, const char*> lists[] = {
        {"Pe acest Mac", "On this Mac"},
        {"Work, Pe acest Mac", "Work, On this Mac"},
        {"Pe acest Mac, ana@example.com", "On this Mac, ana@example.com"},
        {"Work, Pe acest Mac2", "Work, Pe acest Mac2"},
        {"", ""},
    };
    for (const auto& [kept, shown] : lists)
        EXPECT_EQ(model.accLabels(kept), shown) << kept;
    EXPECT_EQ(model.unique({"a", "b", "a"}), (QStringList{"a", "b"}));

    SentItem sent;
    sent.acc = "Work";
    FolderItem local;
    local.acc = "Pe acest Mac";
    FolderItem work;
    work.acc = "Work";
    model.scan()->setSentItems({sent});
    model.scan()->setFolderItems({local, work});
    // Accounts of sent items come first, then those of folders, without repeats: Work is in both
    // lists and comes once, ahead of the local one.
    EXPECT_EQ(model.scan()->accounts(), (QStringList{"Work", "Pe acest Mac"}));
}

TEST_F(TextHelpers, PrettyPathsShortenHomeAndICloudDrive) {
    // The iCloud folder lies inside home, so its longer prefix has to win; otherwise the path
    // would merely start with ~/Library.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ana", "~"},
        {"/home/ana/Documents/Exports", "~/Documents/Exports"},
        {"/home/ana/Library/Mobile Documents/com~apple~CloudDocs", "iCloud Drive"},
        {"/home/ana/Library/Mobile Documents/com~apple~CloudDocs/Dovane", "iCloud Drive/Dovane"},
        {"/media/ana/USB/Exports", "/media/ana/USB/Exports"},
        {"/home/anabel/x", "~bel/x"}, // a plain text prefix
    };
    for (const auto& [path, pretty] : cases)
        EXPECT_EQ(model.prettyPath(path), pretty) << path;
}

TEST_F(TextHelpers, TheWorkingScreenNamesItsJob) {
    EXPECT_EQ(model.workingTitle(), "Labeling new messages…");
    EXPECT_EQ(model.workingNote(), model.t("apply.noteUndo"));
    // The flags are set on top of each other and none is cleared, so each new title proves a
    // precedence: label operation over dry run over estimate over recovery.
    model.automation()->setRecovering(true);
    EXPECT_EQ(model.workingTitle(), "Going back to the last complete folder…");
    model.exportRun()->setEstimating(true);
    EXPECT_EQ(model.workingTitle(), "Working out the space needed…");
    EXPECT_EQ(model.workingNote(), model.t("exp.est.note"));
    model.labeling()->setSimulating(true);
    EXPECT_EQ(model.workingTitle(), "Running the dry run…");
    EXPECT_EQ(model.workingNote(), model.t("sim.note"));
    model.automation()->setLabelBusy(QString("Renaming Work…"));
    EXPECT_EQ(model.workingTitle(), "Renaming Work…");
}

TEST_F(TextHelpers, HistoryKindTitles) {
    const std::pair<int, const char*> cases[] = {{1, "Labeling"},   {2, "Export"}, {3, "Scan"},
                                                 {5, "Free space"}, {0, "Other"},  {4, "Other"}};
    for (const auto& [kind, title] : cases)
        EXPECT_EQ(model.histKindTitle(kind), title) << kind;
}
