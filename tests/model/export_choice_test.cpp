/*
 * Checks the rules of the export choice on a model filled by hand, with no wait for an engine: its
 * output files are written by the tests and then merged by direct calls. Offered items, the scan's
 * sent items and the year data meet in exportShown(), which takes year data first, then the scan's
 * counts for a sent folder, and otherwise reports the count as unknown. The year bounds, the list
 * of years and the export list build on the same data. Year data is found by item id, so the ids
 * made by the helpers have to match the keys used in the tests.
 */
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QSignalSpy>

#include <limits>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

ExportItem item(const QString& acc, const QString& fid, const QString& kind, qint64 count,
                bool selected = false) {
    ExportItem i;
    // The id joins an item to its year data: folder 7 of kind "recv" is "XF7" and folder 8 of kind
    // "sent" is "XS8".
    i.id = (kind == "sent" ? "XS" : "XF") + fid;
    i.acc = acc;
    i.fid = fid;
    i.kind = kind;
    i.rel = acc + "/Folder " + fid;
    i.count = count;
    i.selected = selected;
    return i;
}

// One entry stands for one year of a sent folder, so a folder with several years needs several
// entries with the same acc and fid.
SentItem sentYear(const QString& acc, const QString& fid, int year, qint64 count) {
    SentItem s;
    s.id = fid + "-" + QString::number(year);
    s.acc = acc;
    s.fid = fid;
    s.year = year;
    s.count = count;
    return s;
}

// Undated messages are held apart from the years, so that a range can leave them out.
YearCounts counts(QMap<int, qint64> byYear, qint64 undated = 0) {
    YearCounts c;
    c.byYear = std::move(byYear);
    c.undated = undated;
    return c;
}

class ExportChoice : public HomeTest {
protected:
    // Work: an inbox (7) counted by year, a sent folder (8) with scan counts only, an archive
    // (9) with nothing. Home: one inbox (20).
    void offer(Model& model) {
        // The numbers agree with each other: folder 7 has 60 + 30 + 7 dated and 3 undated
        // messages, 100 in all, and sent folder 8 has 10 + 30 = 40. Home is selected as well, so
        // tests can see what reaches beyond the account on screen.
        model.exportRun()->setExportItems(
            {item("Work", "7", "recv", 100, true), item("Work", "8", "sent", 40, true),
             item("Work", "9", "recv", 5), item("Home", "20", "recv", 3, true)});
        model.scan()->setSentItems(
            {sentYear("Work", "8", 2018, 10), sentYear("Work", "8", 2019, 30)});
        model.exportRun()->setYearData({{"XF7", counts({{2018, 60}, {2019, 30}, {2020, 7}}, 3)}});
        model.exportRun()->setActiveExportAcc("Work");
    }

    FakeClock clock; // 2026 for the year choices
    TimersDouble timers;
};

} // namespace

TEST_F(ExportChoice, YearRange) {
    Model model;
    struct Case {
        int from, to;
        QString text;
        bool all;
        QList<int> inside, outside;
    };
    // Zero leaves a side open, and both bounds belong to the range: 2019 to 2020 holds both years
    // but neither 2018 nor 2021.
    const Case cases[] = {
        {0, 0, "0:0", true, {1900, 2019, 2100}, {}},
        {2019, 0, "2019:0", false, {2019, 2030}, {2018}},
        {0, 2019, "0:2019", false, {2000, 2019}, {2020}},
        {2001, 0, "2001:0", false, {2001}, {2000}},
        {2019, 2020, "2019:2020", false, {2019, 2020}, {2018, 2021}},
    };
    for (const Case& c : cases) {
        // One model serves all rows, so both bounds are set each time, or a bound of the row
        // before would remain.
        model.exportRun()->setExportFrom(c.from);
        model.exportRun()->setExportTo(c.to);
        EXPECT_EQ(model.exportRun()->exportRangeText(), c.text);
        EXPECT_EQ(model.exportRun()->exportRangeIsAll(), c.all) << c.text.toStdString();
        for (int year : c.inside)
            EXPECT_TRUE(model.exportRun()->inExportRange(year))
                << c.text.toStdString() << " " << year;
        for (int year : c.outside)
            EXPECT_FALSE(model.exportRun()->inExportRange(year))
                << c.text.toStdString() << " " << year;
    }
}

TEST_F(ExportChoice, CountsInsideTheRange) {
    Model model;
    offer(model);
    // This copy keeps the selection as it is now. Selections changed later must be read from the
    // model again.
    const QList<ExportItem> items = model.exportRun()->exportItems();
    // All years: whole counts, known or not.
    EXPECT_EQ(model.exportRun()->exportShown(items[0]), 100);
    EXPECT_EQ(model.exportRun()->exportShown(items[2]), 5);
    // With all years no range has to be worked out, so a selected folder without year data is not
    // unknown.
    EXPECT_FALSE(model.exportRun()->exportRangeUnknown());

    // Folder 7 now shows 30 + 7 = 37.
    model.exportRun()->setExportFrom(2019);
    EXPECT_EQ(model.exportRun()->exportShown(items[0]), 37); // undated messages never count
    EXPECT_EQ(model.exportRun()->exportShown(items[1]), 30); // the scan's sent counts
    // The archive's 5 messages have no known years, so the answer is nullopt and not 0, which
    // would say that none fall in the range.
    EXPECT_EQ(model.exportRun()->exportShown(items[2]), std::nullopt);
    // The selected Home inbox has no counts: some selected item is unknown.
    EXPECT_TRUE(model.exportRun()->exportRangeUnknown());
    model.exportRun()->setAllExport(false, "Home");
    EXPECT_FALSE(model.exportRun()->exportRangeUnknown()); // the unknown archive is not selected
    EXPECT_TRUE(model.exportRun()->exportItems()[0].selected);

    // With the lower side open, 2018 itself still counts: 60 for folder 7 and 10 for folder 8.
    model.exportRun()->setExportFrom(0);
    model.exportRun()->setExportTo(2018);
    EXPECT_EQ(model.exportRun()->exportShown(items[0]), 60);
    EXPECT_EQ(model.exportRun()->exportShown(items[1]), 10);

    // Year data of a sent folder wins over the scan's counts.
    model.exportRun()->setYearData({{"XS8", counts({{2018, 1}})}});
    // The year data gives 1 where the scan gave 10 for the same year.
    EXPECT_EQ(model.exportRun()->exportShown(items[1]), 1);
}

// Adding two years of the largest qint64 would overflow, which is undefined for signed numbers, so
// the sum has to stop at the limit. Folder 7 tests this on year data and folder 8 on the scan's
// counts.
TEST_F(ExportChoice, SumsOfHugeCountsStayAtTheLimit) {
    Model model;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    model.exportRun()->setExportItems(
        {item("Work", "7", "recv", max), item("Work", "8", "sent", max)});
    model.scan()->setSentItems(
        {sentYear("Work", "8", 2018, max), sentYear("Work", "8", 2019, max)});
    model.exportRun()->setYearData({{"XF7", counts({{2018, max}, {2019, max}})}});
    // A bound is needed here, because with all years the whole count is shown and no years are
    // added up.
    model.exportRun()->setExportFrom(2018);
    const QList<ExportItem> items = model.exportRun()->exportItems();
    EXPECT_EQ(model.exportRun()->exportShown(items[0]), max);
    EXPECT_EQ(model.exportRun()->exportShown(items[1]), max);
}

TEST_F(ExportChoice, SelectingAllTouchesOneAccount) {
    Model model;
    offer(model);
    model.exportRun()->setAllExport(true, "Work");
    QList<bool> selected;
    for (const ExportItem& i : model.exportRun()->exportItems())
        selected.append(i.selected);
    // The archive is the one item this call changes, as the other three were selected from the
    // start.
    EXPECT_EQ(selected, (QList<bool>{true, true, true, true}));
    model.exportRun()->setAllExport(false, "Work");
    selected.clear();
    for (const ExportItem& i : model.exportRun()->exportItems())
        selected.append(i.selected);
    // Home keeps its selection while all three Work items lose theirs.
    EXPECT_EQ(selected, (QList<bool>{false, false, false, true}));
}

TEST_F(ExportChoice, YearChoices) {
    Model model;
    offer(model);
    // Not every Work folder is counted: this year down to the earliest sent year.
    QList<int> years;
    // Folders 8 and 9 have no year data, so the list runs without gaps from the clock's year down
    // to 2018.
    for (int y = 2026; y >= 2018; --y)
        years.append(y);
    EXPECT_EQ(model.exportRun()->exportYearChoices(), years);
    // A first year older than all of them is still offered.
    model.exportRun()->setExportFrom(2015);
    EXPECT_EQ(model.exportRun()->exportYearChoices().last(), 2015);

    // Every Work folder counted: the union of their years and the chosen bounds.
    model.exportRun()->setYearData({{"XF7", counts({{2018, 1}, {2020, 1}})},
                                    {"XS8", counts({{2019, 1}})},
                                    {"XF9", counts({}, 4)}});
    // Once all folders are counted the list may have gaps. Folder 9 is counted but has only
    // undated messages, so it adds no year, and 2015 is there only as the chosen bound.
    EXPECT_EQ(model.exportRun()->exportYearChoices(), (QList<int>{2020, 2019, 2018, 2015}));
    model.exportRun()->setExportFrom(0);
    model.exportRun()->setExportTo(2030);
    // A chosen bound later than the current year is offered too.
    EXPECT_EQ(model.exportRun()->exportYearChoices(), (QList<int>{2030, 2020, 2019, 2018}));

    // No sent items and no counts: ten years back from this one.
    model.exportRun()->setExportTo(0);
    model.exportRun()->setActiveExportAcc("Home");
    years.clear();
    // The current year comes on top of the ten before it, so 2026 down to 2016 makes eleven
    // entries.
    for (int y = 2026; y >= 2016; --y)
        years.append(y);
    EXPECT_EQ(model.exportRun()->exportYearChoices(), years);
}

TEST_F(ExportChoice, OnlyCompleteFoldersOfKnownItemsReachTheCounts) {
    Model model;
    offer(model);
    // The year data set by offer() is dropped, so that what is checked below can only come from
    // the file.
    model.exportRun()->setYearData({});
    // "Y" rows carry folder, year and count, "U" rows the undated count, and "D" says the folder
    // is finished; without it the rows of that folder are dropped. The rows at the end have a
    // negative year, a count that is no number, a missing count or an unknown letter, and they
    // leave the result of folder 7 as it was.
    writeFile(Paths::yearsOut(), "Y\t7\t2024\t10\nU\t7\t2\nD\t7\n"
                                 "Y\t9\t2025\t3\n"             // no "D"
                                 "Y\t20\t2025\t3\r\nD\t20\r\n" // CR LF: nothing matches
                                 "D\t8\n"                      // done with no years
                                 "Y\t99\t2025\t1\nD\t99\n"     // a folder of no item
                                 "Y\t7\t-1\t1\nY\t7\t2023\tx\nU\t7\n\nX\t7\n");
    model.exportRun()->mergeYearsOutput();
    EXPECT_EQ(model.exportRun()->yearData().keys(), (QStringList{"XF7", "XS8"}));
    EXPECT_EQ(model.exportRun()->yearData().value("XF7"), counts({{2024, 10}}, 2));
    // An empty entry is not the same as no entry: folder 8 was counted and nothing was found.
    EXPECT_EQ(model.exportRun()->yearData().value("XS8"), counts({}));

    // The same counts again, even twice in one file: the map is not assigned at all.
    writeFile(Paths::yearsOut(),
              "Y\t7\t2024\t10\nU\t7\t2\nD\t7\nD\t8\nY\t7\t2024\t10\nU\t7\t2\nD\t7\n");
    QSignalSpy changes(&model, &Model::changed);
    model.exportRun()->mergeYearsOutput();
    // Rows after a "D" start a new tally, so the repeated 10 for folder 7 does not become 20 and
    // the result equals what the model holds.
    EXPECT_EQ(changes.count(), 0);

    // An unreadable file changes nothing.
    QFile::remove(Paths::yearsOut());
    model.exportRun()->mergeYearsOutput();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model.exportRun()->yearData().size(), 2);
}

TEST_F(ExportChoice, ARefreshForgetsOnlyTheAccountOnScreen) {
    Model model;
    offer(model);
    model.exportRun()->setYearData({{"XF7", counts({{2020, 1}})}, {"XF20", counts({{2020, 2}})}});
    // From here on this name hides the counts() helper, so year data has to be built above it.
    QSignalSpy counts(model.exportRun(), &ExportRunFlow::yearsReadingChanged);
    model.setStep(Step::exportWhere); // not the choice: nothing starts
    // Outside the choice even a forced start returns without effect: the entry of the Work folder
    // stays along with that of Home.
    model.exportRun()->startYearCounts(true);
    EXPECT_EQ(model.exportRun()->yearData().size(), 2);
    EXPECT_EQ(counts.count(), 0);
}

TEST_F(ExportChoice, NothingToCountStartsNoEngine) {
    Model model;
    offer(model);
    // An entry without years still means counted, so Work has no folder left to ask for. Home's
    // folder has no entry, but it is not in the account on screen and starts nothing.
    model.exportRun()->setYearData({{"XF7", counts({})}, {"XS8", counts({})}, {"XF9", counts({})}});
    QSignalSpy started(model.exportRun(), &ExportRunFlow::yearsReadingChanged);
    model.setStep(Step::exportPick);
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(model.exportRun()->yearsReading());
    EXPECT_FALSE(QFile::exists(Paths::yearsSpec()));
}

TEST_F(ExportChoice, ExportListByFolderAndByLabel) {
    Model model;
    offer(model);
    model.exportRun()->setExportFrom(2019);
    // Selected items of every account; an unknown count falls back to the whole count.
    EXPECT_TRUE(model.exportRun()->writeExportList());
    // A row holds folder, kind, path and count. Folders 7 and 8 get their counts from 2019 on, 37
    // and 30, Home's folder its whole 3, and the unselected archive is left out.
    EXPECT_EQ(readFile(Paths::spec()), "E\t7\trecv\tWork/Folder 7\t37\n"
                                       "E\t8\tsent\tWork/Folder 8\t30\n"
                                       "E\t20\trecv\tHome/Folder 20\t3\n");

    model.exportRun()->setExportMode(1);
    model.exportRun()->setCatItems(
        {{"Red", false, true}, {"Blue\tTab", false, true}, {"Green", true, false}});
    EXPECT_TRUE(model.exportRun()->writeExportList());
    // By label, the rows name accounts and selected categories instead of folders. Work appears
    // once although two of its folders are selected. The tab in "Blue" turns into a space, since a
    // tab separates the fields.
    EXPECT_EQ(readFile(Paths::spec()), "A\tWork\nA\tHome\nC\tRed\nC\tBlue Tab\n");
}

TEST_F(ExportChoice, CategoriesAreTrimmedAndMarkedOurs) {
    Model model;
    model.health()->setConfigRows({{"F", "1", "Work", "Inbox", "Projects"},
                                   {"D", "2", "Work", "Old", "Archiv"},
                                   {"S", "3", "Work", "Sent", "Sent 2019,,Sent 2020"},
                                   {"Y", "4", "Work", "Inbox", "Réseau"}});
    // An "S" row may hold several names parted by commas, and the empty one between two commas is
    // dropped. The "Y" text is missing here because it only becomes a category name together with
    // a year.
    EXPECT_EQ(model.exportRun()->dovaneCategoryNames(),
              (Model::TextSet{"Projects", "Archiv", "Sent 2019", "Sent 2020"}));
    model.exportRun()->setCatItems({{"Red", false, true}, {"Blue", false, false}});
    // Spaces, tabs and carriage returns around a name are cut off and blank lines are skipped,
    // which leaves eight names in the order of the file.
    writeFile(Paths::categories(), "  Red \r\n\r\n\tPROJECTS\nreseau 2021\nRéseau 1899\n"
                                   "Reseau 02021\nRéseau x2021\nSent 2019\nBlue\n  \n");
    model.exportRun()->categoriesLoaded("OK\n");
    QStringList names;
    QList<bool> managed, selected;
    for (const CatItem& c : model.exportRun()->catItems()) {
        names.append(c.name);
        managed.append(c.managed);
        selected.append(c.selected);
    }
    EXPECT_EQ(names, (QStringList{"Red", "PROJECTS", "reseau 2021", "Réseau 1899", "Reseau 02021",
                                  "Réseau x2021", "Sent 2019", "Blue"}));
    // Names are compared without regard to case or accents, so "PROJECTS" and "reseau 2021" are
    // ours. After the "Y" text a number in the accepted range must follow: 02021 reads as 2021 and
    // passes, while 1899 and x2021 do not.
    EXPECT_EQ(managed, (QList<bool>{false, true, true, false, true, false, true, false}));
    // Red keeps its earlier selection, and names new to the list start unselected.
    EXPECT_EQ(selected, (QList<bool>{true, false, false, false, false, false, false, false}));
    EXPECT_EQ(model.exportRun()->selectedCategories().size(), 1);
    EXPECT_FALSE(model.exportRun()->catsLoading());
}

TEST_F(ExportChoice, ACategoriesRefusalKeepsTheList) {
    Model model;
    model.exportRun()->setCatItems({{"Red", false, true}});
    // Puts the model in the state of a running load, so that the check after the answer shows the
    // refusal ended it.
    model.exportRun()->setCatsLoading(true);
    model.exportRun()->categoriesLoaded("ERR\tautomation\n");
    EXPECT_FALSE(model.exportRun()->catsLoading());
    ASSERT_TRUE(model.errorText().has_value());
    EXPECT_TRUE(model.errorText()->contains("DV-")) << model.errorText()->toStdString();
    EXPECT_EQ(model.exportRun()->catItems().size(), 1);
    // A missing file after success is an empty list.
    QFile::remove(Paths::categories());
    model.exportRun()->categoriesLoaded("OK\n");
    EXPECT_TRUE(model.exportRun()->catItems().isEmpty());
}
