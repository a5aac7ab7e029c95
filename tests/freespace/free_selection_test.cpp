/*
 * Gives small hand-made pools of messages to FreeSelection and checks which ones are chosen, which
 * are kept and how they are grouped into rows. The keep rules come first, then what the user keeps
 * by hand, and the choices in the facets narrow down the rest; the rows of a facet are counted
 * with its own choice left out. Further tests cover the keys behind the rows, the order of names,
 * the quick form of the keep rule, and the model that holds on to a result until its input
 * changes. Fixed times make the age rules repeatable.
 */
#include "freespace/CleanupFields.h"
#include "freespace/CleanupModel.h"
#include "freespace/FacetKeys.h"
#include "freespace/FreeSelection.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QSignalSpy>

namespace {

using Mode = FreeSelection::Mode;
using Result = FreeSelection::Result;
using TextRow = FreeSelection::Row<QString>;
using YearRow = FreeSelection::Row<int>;

// With a 30-day rule the limit falls on 12 February 2026 at 09:30, which the dates in the tests
// below are chosen around.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30), Qt::LocalTime);
// Switches off the unread, flagged and age rules, so that a test sees the effect of the choices
// alone.
const Cleanup::Filters kNoRules{false, false, 0};
// The key for a message without a folder or without a label; rows show it as "(no folder)" or "(no
// label)".
const QString kNone = QString(QChar(0x0001));

// The path serves as id too, so one short name tells a message apart. The default date is older
// than the longest age rule used here, so the age rule does not keep such a message.
Cleanup::Candidate message(const QString& path, const QString& account, const QString& folder,
                           const QString& received = "2020-05-01 10:00:00",
                           const QStringList& categories = {}, qint64 bytes = 100) {
    Cleanup::Candidate c;
    c.meta.path = path;
    c.meta.outlookID = path;
    c.meta.account = account;
    c.meta.folder = folder;
    c.meta.received = received;
    c.meta.categories = categories;
    c.bytes = bytes;
    return c;
}

// Keeps the order of the list, so comparing the result checks the order of the messages as well.
QStringList paths(const QList<Cleanup::Candidate>& list) {
    QStringList out;
    for (const Cleanup::Candidate& c : list)
        out.append(c.meta.path);
    return out;
}

// Writes each row as name=count/bytes: "Inbox=2/50" stands for two messages with 50 bytes
// together.
template <class Key> QStringList rowTexts(const QList<FreeSelection::Row<Key>>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out.append(QStringLiteral("%1=%2/%3").arg(r.name).arg(r.n).arg(r.bytes));
    return out;
}

QStringList names(const QList<FreeSelection::Row<QString>>& rows) {
    QStringList out;
    for (const auto& r : rows)
        out << r.name;
    return out;
}

TEST(FreeSelection, AnEmptyPoolGivesTheEmptyResult) {
    const Result r = FreeSelection::compute({}, {}, FreeSelection(), kNow);
    EXPECT_EQ(r, Result());
    EXPECT_EQ(r.keptTotal(), 0);
    EXPECT_TRUE(FreeSelection().isAll());
}

TEST(FreeSelection, KeepRulesCountOnceInTheirOrder) {
    // One message for each case: both is unread and flagged, completed has the flag value 2,
    // recent is four days old, and undated has a received text that is no date.
    Cleanup::Candidate both = message("a", "W", "Inbox"), completed = message("b", "W", "Inbox"),
                       recent = message("c", "W", "Inbox", "2026-03-10 10:00:00"),
                       undated = message("d", "W", "Inbox", "yesterday");
    both.meta.isRead = false;
    both.meta.flag = 1;
    completed.meta.flag = 2;
    const QList<Cleanup::Candidate> pool{both, completed, recent, undated};
    // The default rules apply. The message that is unread and flagged is counted as unread and not
    // a second time as flagged. Neither the flag value 2 nor an unreadable date keeps a message,
    // so b and d remain.
    const Result r = FreeSelection::compute(pool, {}, FreeSelection(), kNow);
    EXPECT_EQ(r.keptUnread, 1);
    EXPECT_EQ(r.keptFlagged, 0);
    EXPECT_EQ(r.keptRecent, 1);
    EXPECT_EQ(r.keptTotal(), 2);
    EXPECT_EQ(paths(r.chosen), (QStringList{"b", "d"}));
    EXPECT_EQ(r.poolTotal, 4);
    EXPECT_EQ(r.bytes, 200);
    // A minimum age of 0 switches the age rule off, which frees the recent message while the
    // unread one is still kept.
    const Result noAge = FreeSelection::compute(pool, {true, true, 0}, FreeSelection(), kNow);
    EXPECT_EQ(noAge.keptRecent, 0);
    EXPECT_EQ(paths(noAge.chosen), (QStringList{"b", "c", "d"}));
}

TEST(FreeSelection, AFacetsOwnRowsIgnoreItsOwnChoice) {
    const QList<Cleanup::Candidate> pool{
        message("1", "Work", "Inbox", "2020-01-01 00:00:00", {}, 10),
        message("2", "Work", "Archive", "2021-01-01 00:00:00", {}, 20),
        message("3", "Home", "Inbox", "2021-06-01 00:00:00", {}, 40),
        message("4", "Home", "", "", {}, 80),
    };
    FreeSelection s;
    s.folders = {"Inbox"};
    const Result r = FreeSelection::compute(pool, kNoRules, s, kNow);
    EXPECT_EQ(paths(r.listed), (QStringList{"1", "3"}));
    // Only Inbox is chosen, yet the other folders keep their full counts, because the folder rows
    // leave the folder choice out. Higher counts come first, and equal counts go by name.
    EXPECT_EQ(rowTexts(r.folders), (QStringList{"Inbox=2/50", "(no folder)=1/80", "Archive=1/20"}));
    EXPECT_EQ(r.foldersAll, 4);
    EXPECT_EQ(rowTexts(r.accounts), (QStringList{"Home=1/40", "Work=1/10"}));
    EXPECT_EQ(r.accountsAll, 2);
    // The years do obey the folder choice: message 3 gives 2021 its 40 bytes. The undated message
    // 4 lies outside Inbox, so its row stays with zero. Newer years come first and undated
    // messages last.
    EXPECT_EQ(rowTexts(r.years), (QStringList{"2021=1/40", "2020=1/10", "(no date)=0/0"}));
    EXPECT_FALSE(s.isAll());

    // An account whose messages all fail the other choices keeps its row, empty.
    s.years = {2020};
    const Result y = FreeSelection::compute(pool, kNoRules, s, kNow);
    EXPECT_EQ(rowTexts(y.accounts), (QStringList{"Home=0/0", "Work=1/10"}));
    // Unchanged by choosing 2020, as the year rows leave out the year choice just as the folder
    // rows leave out theirs.
    EXPECT_EQ(rowTexts(y.years), (QStringList{"2021=1/40", "2020=1/10", "(no date)=0/0"}));
    EXPECT_EQ(paths(y.chosen), QStringList{"1"});
    EXPECT_TRUE(y.labels.isEmpty() && y.whereAre.isEmpty());
    EXPECT_EQ(y.labelsAll, 0);
}

TEST(FreeSelection, WhatTheUserKeeps) {
    const QList<Cleanup::Candidate> pool{
        message("1", "W", "Inbox"),
        message("2", "W", "Inbox"),
        message("3", "W", "Sent"),
        message("4", "W", "Old"),
    };
    Cleanup::Candidate unreadKept = message("5", "W", "Inbox");
    unreadKept.meta.isRead = false;
    FreeSelection s;
    // Message 3 in Sent falls outside these folders and is kept by the user as well, which tests
    // that the two do not depend on each other.
    s.folders = {"Inbox", "Old"};
    s.keptByUser = {"2", "3", "4", "5"};
    const Result r = FreeSelection::compute(pool + QList<Cleanup::Candidate>{unreadKept},
                                            {true, false, 0}, s, kNow);
    // A message the user keeps stays in the list but is not chosen. Message 5 is missing from
    // both, because the unread rule took it first.
    EXPECT_EQ(paths(r.listed), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(paths(r.chosen), QStringList{"1"});
    EXPECT_EQ(r.keptByUserCount, 3); // 3 does not match and still counts; 5 counts as unread
    EXPECT_EQ(r.keptUnread, 1);
    EXPECT_EQ(rowTexts(r.folders), QStringList{"Inbox=1/100"}); // "Old" is kept whole: no row
    // Of the five messages only the first is neither kept by a rule nor by the user, so each total
    // comes to one.
    EXPECT_EQ(r.foldersAll, 1);
    EXPECT_EQ(r.accountsAll, 1);
    EXPECT_EQ(r.yearsAll, 1);
    EXPECT_EQ(r.bytes, 100);
}

TEST(FreeSelection, LabelMode) {
    const QList<Cleanup::Candidate> pool{
        message("1", "W", "Inbox", "2020-01-01 00:00:00", {"A", "B"}),
        message("2", "W", "Inbox", "2021-01-01 00:00:00", {"B"}),
        message("3", "W", "Projects", "2021-01-01 00:00:00", {}),
        message("4", "W", "Archive", "2019-01-01 00:00:00", {"A"}),
    };
    FreeSelection s;
    s.mode = Mode::label;
    s.labels = {"A"};
    s.years = {1999}; // not a facet of this mode
    s.folders = {"Nowhere"};
    EXPECT_FALSE(s.isAll());
    Result r = FreeSelection::compute(pool, kNoRules, s, kNow);
    EXPECT_EQ(paths(r.listed), (QStringList{"1", "4"}));
    // Message 1 has two labels and counts in both rows, so the rows add up to five while labelsAll
    // stays at the four messages.
    EXPECT_EQ(rowTexts(r.labels), (QStringList{"A=2/200", "B=2/200", "(no label)=1/100"}));
    EXPECT_EQ(r.labelsAll, 4);
    EXPECT_EQ(rowTexts(r.whereAre), (QStringList{"Archive=1/100", "Inbox=1/100"}));
    EXPECT_TRUE(r.folders.isEmpty());
    EXPECT_EQ(r.foldersAll, 0);
    // The years are still counted in this mode, over the messages labelled A, from 2020 and 2019.
    // Both messages of 2021 lack that label, so their row is empty.
    EXPECT_EQ(rowTexts(r.years), (QStringList{"2021=0/0", "2020=1/100", "2019=1/100"}));

    s.keptByUser = {"4"}; // whereAre counts only chosen messages
    r = FreeSelection::compute(pool, kNoRules, s, kNow);
    EXPECT_EQ(rowTexts(r.whereAre), QStringList{"Inbox=1/100"});
    s.labels.clear();
    // In this mode just the labels decide this: the years, the folders and the message kept by the
    // user are all still set.
    EXPECT_TRUE(s.isAll());
    s.keptByUser.clear();
    EXPECT_TRUE(s.matches(pool[2].meta));

    // The reverse case: a new selection is in folder mode, where a chosen label neither narrows
    // the list nor counts as a choice.
    FreeSelection folderMode;
    folderMode.labels = {"Z"};
    EXPECT_TRUE(folderMode.isAll());
    EXPECT_EQ(paths(FreeSelection::compute(pool, kNoRules, folderMode, kNow).listed),
              (QStringList{"1", "2", "3", "4"}));
}

TEST(FreeSelection, MatchingWithAFacetLeftOut) {
    const Cleanup::Meta m = message("1", "W", "Inbox", "2020-01-01 00:00:00").meta;
    FreeSelection s;
    s.accounts = {"Other"};
    s.folders = {"Sent"};
    s.years = {2019};
    EXPECT_FALSE(s.matches(m));
    // Leaving the account out is not enough while the folder and the year still refuse the
    // message.
    EXPECT_FALSE(s.matches(m, FreeSelection::Facet::account));
    s.accounts = {"W"};
    // The account now fits and the folder is left out, but the year 2019 still refuses. After the
    // year is put right below, the folder is the last obstacle.
    EXPECT_FALSE(s.matches(m, FreeSelection::Facet::folder));
    s.years = {2020};
    EXPECT_TRUE(s.matches(m, FreeSelection::Facet::folder));
    // Labels are not a facet of folder mode, so leaving them out changes nothing.
    EXPECT_TRUE(s.matches(m, FreeSelection::Facet::label) == s.matches(m));
}

TEST(FreeSelection, RowsWithEqualCountsGoByName) {
    const QList<Cleanup::Candidate> pool{message("1", "W", "inbox"), message("2", "W", "Inbox"),
                                         message("3", "W", "Archive"), message("4", "W", "Sent"),
                                         message("5", "W", "Sent")};
    const Result r = FreeSelection::compute(pool, kNoRules, FreeSelection(), kNow);
    // The count decides first, which puts Sent on top. Inbox and inbox are separate folders, and
    // the capital comes first.
    EXPECT_EQ(rowTexts(r.folders),
              (QStringList{"Sent=2/200", "Archive=1/100", "Inbox=1/100", "inbox=1/100"}));
}

TEST(FacetKeys, YearsFoldersAndLabels) {
    // Years from 1900 to 2200 count, both ends included, and a date without a time will do.
    // Anything else gives 0: a year outside the range, letters, a sign in front or a text that is
    // too short.
    const struct {
        const char* received;
        int year;
    } years[] = {{"1899-12-31 23:59:59", 0},
                 {"1900-01-01 00:00:00", 1900},
                 {"2200-01-01", 2200},
                 {"2201-01-01", 0},
                 {"abcd-01-01", 0},
                 {"", 0},
                 {"+199", 0},
                 {"20", 0}};
    for (const auto& y : years) {
        Cleanup::Meta m;
        m.received = y.received;
        EXPECT_EQ(FacetKeys::yearKey(m), y.year) << y.received;
    }
    Cleanup::Meta m;
    EXPECT_EQ(FacetKeys::folderKey(m), kNone);
    // A message without categories still yields one key, so it has a row to be counted in.
    EXPECT_EQ(FacetKeys::labelKeys(m), QStringList{kNone});
    m.folder = "Inbox/A";
    m.categories = {"X", "Y"};
    EXPECT_EQ(FacetKeys::folderKey(m), "Inbox/A");
    EXPECT_EQ(FacetKeys::labelKeys(m), (QStringList{"X", "Y"}));
    const Result r =
        FreeSelection::compute({message("1", "W", "", "")}, kNoRules, FreeSelection(), kNow);
    EXPECT_EQ(rowTexts(r.years), QStringList{"(no date)=1/100"});
    // Years are numbers, so the key for no date is 0 and not the character used for folders and
    // labels.
    EXPECT_EQ(r.years.first().key, 0);
    EXPECT_EQ(r.folders.first().id(), kNone);
}

TEST_F(HomeTest, TheResultIsWorkedOutAgainOnlyWhenTheChoiceOrTheRulesChange) {
    // Stands in for the current time, which the model works with; the test moves it by hand
    // further down.
    FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    CleanupModel model;
    Cleanup::MultiPlan mp;
    // Received 29 days and 23 hours ago: kept by the 30-day rule, for one hour more.
    mp.plan.eligible = {message("a", "Work", "Inbox", "2026-02-12 10:30:00"),
                        message("b", "Work", "Inbox", "2025-01-01 10:00:00")};
    model.reviewPlanned(mp, {}, {});
    ASSERT_EQ(model.picked().keptRecent, 1);

    clock.advanceSecs(2 * 3600); // "a" is old enough now, but nothing asked again
    // Set up after the plan was handed over, so it counts just the signals from here on.
    QSignalSpy picked(&model, &CleanupModel::pickedChanged);
    // At 11:30 "a" is 30 days and one hour old, so working the result out again would free it. The
    // count staying at 1 shows that equal values cause neither that nor a signal.
    model.setChoice(model.choice()); // an equal choice
    model.setFilters(model.filters());
    EXPECT_EQ(model.picked().keptRecent, 1);
    EXPECT_EQ(picked.count(), 0);

    FreeSelection other = model.choice();
    other.folders = {"Inbox"};
    model.setChoice(other);
    // A choice that really differs is worked out with the present time: "a" is no longer recent,
    // and both messages can be chosen.
    EXPECT_EQ(model.picked().keptRecent, 0);
    EXPECT_EQ(model.eligibleCount(), 2);
    EXPECT_EQ(picked.count(), 1);
}

TEST(FreeSelection, NamesGoByCodePointsAfterComposition) {
    const QString decomposedA = QStringLiteral("A\u0308rchiv");   // "Ärchiv", U+00C4 once composed
    const QString fullWidthA = QStringLiteral("\uFF21");          // above every BMP letter below
    // In UTF-16 this is a surrogate pair starting with D835, which is below FF21. Comparing code
    // units would put it before the full-width letter; comparing code points puts it after.
    const QString astral = QString::fromUtf8("\xF0\x9D\x90\x80"); // U+1D400, above U+FF21
    QList<Cleanup::Candidate> pool;
    int i = 0;
    for (const QString& folder :
         {QStringLiteral("inbox"), QStringLiteral("Inbox"), QStringLiteral("Archive"), decomposedA,
          QStringLiteral("Zeta"), astral, fullWidthA})
        pool << message(QString::number(i++), folder == QLatin1String("Zeta") ? "Alpha" : "alpha",
                        folder);
    const FreeSelection::Result r = FreeSelection::compute(pool, kNoRules, FreeSelection(), kNow);
    // Equal counts: by name. Upper case before lower case; the composed "Ä" after the ASCII.
    EXPECT_EQ(names(r.folders),
              (QStringList{"Archive", "Inbox", "Zeta", "inbox", decomposedA, fullWidthA, astral}));
    // "Alpha" has one message and "alpha" six, yet "Alpha" comes first: accounts go by name and
    // not by count.
    EXPECT_EQ(names(r.accounts), (QStringList{"Alpha", "alpha"}));
}

TEST(FreeSelection, TheKeepTestOfManyMessagesAnswersAsTheKeepRule) {
    const Cleanup::Filters rules[] = {{false, false, 30}, {true, true, 1}, {false, false, 365}};
    // Exactly 30 days before the fixed time. The list holds this moment and one second to either
    // side, where a slip in the comparison would show.
    const QString limit = Cleanup::stamp(kNow.addDays(-30));
    // Besides the days around each limit there are texts that are no valid time: 30 February, hour
    // 25, a date without a time, a word and nothing at all. Both forms have to agree on these too.
    const QString texts[] = {"2001-01-01 00:00:00",
                             "2026-02-11 09:30:00",
                             limit,
                             Cleanup::stamp(kNow.addDays(-30).addSecs(1)),
                             Cleanup::stamp(kNow.addDays(-30).addSecs(-1)),
                             Cleanup::stamp(kNow.addDays(-29)),
                             Cleanup::stamp(kNow.addDays(-31)),
                             Cleanup::stamp(kNow.addDays(-366)),
                             Cleanup::stamp(kNow.addDays(-364)),
                             Cleanup::stamp(kNow.addDays(3)),
                             "2026-02-30 10:00:00",
                             "2026-03-10",
                             "yesterday",
                             "",
                             "9999-12-31 23:59:59",
                             "2026-03-10 25:00:00"};
    for (const Cleanup::Filters& f : rules) {
        // Built once for a set of rules and a time, then asked about each message, while
        // keepReason gets the rules and the time with every call.
        const Cleanup::KeepTest keep(f, kNow);
        for (const QString& text : texts) {
            Cleanup::Meta m;
            m.received = text;
            // The length of the text varies the flags without a further loop. A full stamp has 19
            // characters, so it is unread and unflagged; "yesterday" has 9 and is unread and
            // flagged; a bare date has 10 and is read and unflagged.
            m.isRead = text.size() % 2 == 0;
            m.flag = text.size() % 3 == 0 ? 1 : 0;
            EXPECT_EQ(keep.reason(m), Cleanup::keepReason(m, f, kNow))
                << text.toStdString() << " " << f.minAgeDays;
        }
    }
}

TEST(FreeSelection, ModeTexts) {
    EXPECT_EQ(modeText(Mode::folder), "folder");
    EXPECT_EQ(modeFrom("label"), Mode::label);
    // Case matters, and an unknown text gives no mode instead of falling back to one.
    EXPECT_EQ(modeFrom("Label"), std::nullopt);
}

} // namespace
