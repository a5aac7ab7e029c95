// Searching an export through the archive model: the debounce, pages of 200, stale answers
// dropped by generation, the date presets against the index, the selection after a new search
// and every path of a result.
#include "platform/TimersDouble.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

using namespace archive_testing;
using testing_support::waitUntil;

// Drives the fixture's model the way the search view would: setters change what to ask, then
// reload, scheduleSearch, clearFilters or loadMore starts the work. Answers arrive only while the
// event loop runs, so a check on rows has to follow one of the waits. pagedPaths goes past the
// model and reads the index directly, which gives an independent list to compare the model's order
// and paging with.
class Search : public ArchiveTest {
protected:
    // Call it only after a search has started: with searching() still false it returns at once and
    // the old rows are checked. A timeout fails the test but leaves only this helper, since
    // ASSERT_TRUE returns from the function it stands in.
    void waitForPage() {
        ASSERT_TRUE(waitUntil([&] { return !model->searching(); }));
    }
    // A next page is awaited by the length of the list. The test is "at least", so a caller that
    // needs an exact count must check it afterwards.
    void waitForMore(qsizetype rows) {
        ASSERT_TRUE(waitUntil([&] { return model->rows().size() >= rows; }));
    }
    // Every page of the current search read with the index's own paging, one after another.
    QStringList pagedPaths(qint64 pageSize) const {
        // Needs a current export, since current() is dereferenced, and a page size above zero:
        // with 0 no page would ever count as short and the loop would not end.
        QStringList out;
        const std::string root = QFile::encodeName(model->current()->root).toStdString();
        for (qint64 offset = 0;; offset += pageSize) {
            const auto page = MailIndex::rows(root, model->query().toStdString(), model->filter(),
                                              offset, pageSize);
            for (const MailIndex::Row& r : page)
                out.append(QString::fromStdString(r.path));
            // A short page is the last one. When the total is an exact multiple, one more read
            // finds nothing: 400 rows in pages of 200 are read at offsets 0, 200 and 400, and the
            // empty third page ends the loop.
            if (qint64(page.size()) < pageSize) return out;
        }
    }
};

TEST_F(Search, PagesOfTwoHundredUntilAShortOne) {
    // 400 is exactly two pages, so the second page is full and cannot tell that it is the last.
    // hasMore stays true until a third request comes back empty.
    open(writeExport("Paged", messages("Acc/Inbox", 400, "Paged")));
    EXPECT_EQ(model->rows().size(), 200);
    EXPECT_TRUE(model->hasMore());
    EXPECT_EQ(model->matchCount(), 400);
    model->loadMore();
    model->loadMore(); // while the first is on its way: nothing more
    waitForMore(400);
    // Gives a wrongly accepted second request time to arrive before the length is checked again.
    testing_support::runEventsFor(100);
    EXPECT_EQ(model->rows().size(), 400);
    EXPECT_TRUE(model->hasMore());
    model->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !model->hasMore(); }));
    EXPECT_EQ(model->rows().size(), 400);
    EXPECT_EQ(paths(model->rows()), pagedPaths(ArchiveModel::pageSize));
    EXPECT_EQ(model->resultList()->rowCount(), 400);
}

TEST_F(Search, APageOverlappingTheListAddsOnlyNewRows) {
    const QString root = writeExport("Growing", messages("Acc/Inbox", 250, "Row"));
    open(root);
    ASSERT_EQ(model->rows().size(), 200);
    // Three newer messages arrive: the old rows move down by three, so the next page begins
    // with three rows already listed.
    QList<Message> newer =
        messages("Acc/Inbox", 3, "Newer", 1000, QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    writeExport("Growing", messages("Acc/Inbox", 250, "Row") + newer);
    // Built directly in the index, not through the model, so the model does not refresh its list
    // and still holds the old 200 rows when it asks for the next page.
    MailIndex::build(QFile::encodeName(root).toStdString());
    model->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !model->hasMore(); }));
    const QStringList listed = paths(model->rows());
    // The index now has 253 messages. The page at offset 200 brings 53 rows, 3 of them listed
    // already, so 50 are added to 200. The three newer messages sit above the offset and are not
    // shown.
    EXPECT_EQ(listed.size(), 250);
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
}

TEST_F(Search, ANewerSearchDropsTheAnswersOfOlderOnes) {
    QList<Message> list = messages("Acc/Inbox", 450, "common");
    list.append(message("Acc/Inbox", 9000, "rare word"));
    open(writeExport("Gen", list));
    // Every state of the list is kept, not just the last: an older answer could show for a moment
    // and be replaced before the final check. The recording starts after the first page is in, so
    // its 200 rows are not counted.
    QList<QStringList> shown;
    QObject::connect(model.get(), &ArchiveModel::rowsChanged, model.get(),
                     [&] { shown.append(paths(model->rows())); });

    // A next page under way when a new search starts is dropped.
    model->loadMore();
    model->setQuery("rare");
    model->reload();
    waitForPage();
    // The wait ends with the newest answer; the extra time lets an older one that is slower still
    // come in and show itself.
    testing_support::runEventsFor(100);
    EXPECT_EQ(paths(model->rows()), QStringList{"Acc/Inbox/09000.eml"});
    // Two searches in a row: only the second one's answer is applied.
    model->setQuery("common");
    model->reload();
    model->setQuery("rare");
    model->reload();
    EXPECT_TRUE(model->searching());
    waitForPage();
    testing_support::runEventsFor(100);
    EXPECT_EQ(model->activeQuery(), "rare");
    EXPECT_EQ(paths(model->rows()), QStringList{"Acc/Inbox/09000.eml"});
    // One message matches "rare", while a page for "common" would bring 200 rows. An empty list in
    // between is allowed.
    for (const QStringList& rows : shown)
        EXPECT_LE(rows.size(), 1) << "an older answer reached the list";
}

TEST_F(Search, TheSelectionStaysOnlyWhenTheNewFirstPageHoldsIt) {
    QList<Message> list = {message("Acc/Inbox", 1, "apple pie"),
                           message("Acc/Inbox", 2, "apple tart"), message("Acc/Inbox", 3, "pear")};
    open(writeExport("Sel", list));
    model->select("Acc/Inbox/00001.eml");
    ASSERT_TRUE(waitUntil([&] { return model->loaded().has_value(); }));
    // Both apple messages match, so the selected one is on the new first page and stays open. The
    // later search for "pear" finds only the third message, which clears the selection and the
    // loaded message with it.
    search("apple");
    EXPECT_EQ(model->selectedPath(), "Acc/Inbox/00001.eml");
    EXPECT_TRUE(model->loaded().has_value());
    // The marks follow the answer, not the start of the search: until it comes the open
    // message keeps the words it was shown with, then both change together.
    model->setQuery("pear");
    model->reload();
    EXPECT_EQ(model->terms(), QStringList{"apple"});
    waitForPage();
    EXPECT_EQ(model->terms(), QStringList{"pear"});
    EXPECT_EQ(model->selectedPath(), std::nullopt);
    EXPECT_EQ(model->loaded(), std::nullopt);
}

TEST_F(Search, AllResultPathsInListOrder) {
    QList<Message> list = messages("Acc/Inbox", 2345, "match");
    list += messages("Acc/Other", 10, "other", 5000);
    open(writeExport("All", list));
    struct Case {
        QString query;
        qsizetype expected;
    };
    for (const Case& c : {Case{"match", 2345}, Case{"", 2355}, Case{"nothing", 0}}) {
        SCOPED_TRACE(c.query.toStdString());
        search(c.query);
        // An optional tells "no answer yet" from an empty answer, which is what the query
        // "nothing" must give. The callback writes to this local by reference, so the wait below
        // has to finish before the scope ends.
        std::optional<QStringList> answer;
        model->allResultPaths([&](const QStringList& paths) { answer = paths; });
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->size(), c.expected);
        EXPECT_EQ(*answer, pagedPaths(ArchiveModel::pathsPageSize));
    }
    // The folder filter counts too.
    model->setQuery("");
    // No reload follows: the paths are asked for with the query and folder as they are set now,
    // not as the last search used them. That search was for "nothing" and would give 0 paths
    // instead of 10.
    model->setFolder("Acc/Other");
    std::optional<QStringList> answer;
    model->allResultPaths([&](const QStringList& paths) { answer = paths; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->size(), 10);

    ArchiveModel none;
    bool answered = false;
    // Without an export the callback runs inside the call with an empty list, so the flag can be
    // checked without waiting.
    none.allResultPaths([&](const QStringList& paths) { answered = paths.isEmpty(); });
    EXPECT_TRUE(answered);
}

// The messages lie a minute or less from the edges of the ranges, so a bound that is slightly off
// changes the list. Local time matters too: 1 January 00:01 at +02:00 is still 31 December in UTC,
// and a year counted in UTC would lose "new year".
TEST_F(Search, DatePresetsAgainstTheIndex) {
    // Each message is named by its local time in the test's zone (+02:00 in winter).
    const QList<Message> list = {
        message("Acc/Inbox", 1, "before", "Sun, 1 Mar 2026 23:59:00 +0200"),
        message("Acc/Inbox", 2, "first", "Mon, 2 Mar 2026 00:00:00 +0200"),
        message("Acc/Inbox", 3, "last", "Tue, 10 Mar 2026 23:59:00 +0200"),
        message("Acc/Inbox", 4, "after", "Wed, 11 Mar 2026 00:00:00 +0200"),
        message("Acc/Inbox", 5, "old year", "Thu, 31 Dec 2025 23:59:00 +0200"),
        message("Acc/Inbox", 6, "new year", "Thu, 1 Jan 2026 00:01:00 +0200"),
    };
    FakeClock clock(at(2026, 3, 14, 9, 30));
    open(writeExport("Dates", list));
    struct Case {
        const char* name;
        ArchiveDatePreset preset;
        QDateTime now, from, to;
        QStringList subjects;
    };
    // Subjects are expected newest first. The backwards pair, 10 March 12:00 to 2 March 18:00, is
    // put in order and widened to whole days, so 2 March 00:00 and 10 March 23:59 are both in.
    // "This year" has no upper bound at the current time: at 00:05 on 1 January the March messages
    // still match. Thirty days before 31 March is 1 March, so "before" is in and "new year" is
    // out.
    const Case cases[] = {
        {"custom, picked backwards",
         ArchiveDatePreset::custom,
         at(2026, 3, 14, 9, 30),
         at(2026, 3, 10, 12),
         at(2026, 3, 2, 18),
         {"last", "first"}},
        {"custom, one day",
         ArchiveDatePreset::custom,
         at(2026, 3, 14, 9, 30),
         at(2026, 3, 2),
         at(2026, 3, 2),
         {"first"}},
        {"this year, five minutes into it",
         ArchiveDatePreset::thisYear,
         at(2026, 1, 1, 0, 5),
         {},
         {},
         {"after", "last", "first", "before", "new year"}},
        {"last 30 days",
         ArchiveDatePreset::last30,
         at(2026, 3, 31, 23, 0),
         {},
         {},
         {"after", "last", "first", "before"}},
        {"any date",
         ArchiveDatePreset::any,
         at(2026, 3, 14, 9, 30),
         {},
         {},
         {"after", "last", "first", "before", "new year", "old year"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock and all three date settings are in place before reload, because the presets
        // are worked out from the current time. The custom dates are empty for the other presets
        // and must not affect them.
        clock.set(c.now);
        model->setPreset(c.preset);
        model->setCustomFrom(c.from);
        model->setCustomTo(c.to);
        model->reload();
        waitForPage();
        QStringList subjects;
        for (const MailIndex::Row& r : model->rows())
            subjects.append(QString::fromStdString(r.subject));
        EXPECT_EQ(subjects, c.subjects);
        EXPECT_EQ(model->filtering(), c.preset != ArchiveDatePreset::any);
    }
}

TEST_F(Search, TypingSearchesOnceAfterTheLastKeystroke) {
    // Timers run only when advance is called, so the delay can be checked to the exact step
    // without real waiting.
    TimersDouble timers;
    open(writeExport("Typing", {message("Acc/Inbox", 1, "hello world")}));
    QSignalSpy started(model.get(), &ArchiveModel::activeQueryChanged);
    for (const QString text : {"h", "he", "hel", "hell", "hello"}) {
        model->setQuery(text);
        model->scheduleSearch();
        timers.advance(100);
    }
    EXPECT_EQ(started.size(), 0);
    // The loop has already advanced 100 after "hello", so this makes 219 since the last keystroke
    // and the next step makes 220, when the search starts. Each earlier keystroke restarted the
    // delay after only 100.
    timers.advance(119);
    EXPECT_EQ(started.size(), 0);
    timers.advance(1);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(model->activeQuery(), "hello");

    // Return before the delay searches at once, and the timer then starts nothing.
    model->setQuery("world");
    model->scheduleSearch();
    timers.advance(50);
    model->reload();
    EXPECT_EQ(started.size(), 2);
    timers.advance(1000);
    EXPECT_EQ(started.size(), 2);
    waitForPage();
    EXPECT_EQ(model->rows().size(), 1);
}

TEST_F(Search, ClearingFiltersKeepsTheText) {
    QList<Message> list = {message("Acc/Inbox", 1, "alpha"), message("Acc/Sent", 2, "alpha")};
    // The attachment is on the Inbox message while the folder filter asks for Acc/Sent, so no
    // message meets both and the list is empty until the filters go.
    list[0].eml.attachment = "a.pdf";
    open(writeExport("Clear", list));
    model->setQuery("alpha");
    model->setFolder("Acc/Sent");
    model->setOnlyAttachments(true);
    model->setPreset(ArchiveDatePreset::last30);
    model->reload();
    waitForPage();
    EXPECT_TRUE(model->rows().isEmpty());
    EXPECT_TRUE(model->filtering());
    // Starts a search by itself: no reload follows, yet the wait below ends with both messages
    // listed.
    model->clearFilters();
    waitForPage();
    EXPECT_FALSE(model->filtering());
    EXPECT_EQ(model->query(), "alpha");
    EXPECT_EQ(model->rows().size(), 2);

    // Without an export the filter is still reset, but no search starts.
    ArchiveModel none;
    none.setFolder("x");
    none.clearFilters();
    EXPECT_EQ(none.folder(), std::nullopt);
    EXPECT_FALSE(none.searching());
}

TEST_F(Search, TotalsOfAnExportNoLongerShownAreDropped) {
    const QString big = writeExport("Big", messages("Big/Inbox", 300, "Big"));
    const QString small = writeExport("Small", messages("Small/Inbox", 2, "Small"));
    open(small);
    open(big);
    // The big export's totals are asked for, then the small export is shown before they come.
    model->refreshStats();
    // The export opened before the current one is second in the list. value(1) gives a default
    // entry if the list is shorter, which the next check would catch.
    model->choose(model->exports().value(1), false);
    ASSERT_EQ(model->current()->root, small);
    // An empty total is a valid state while the exports change over, so it is recorded as nullopt;
    // only the big export's 300 must not appear.
    QList<std::optional<qint64>> seen;
    QObject::connect(model.get(), &ArchiveModel::statsChanged, model.get(), [&] {
        seen.append(model->stats() ? std::optional<qint64>(model->stats()->count) : std::nullopt);
    });
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(model->stats()->count, 2);
    EXPECT_FALSE(seen.contains(std::optional<qint64>(300)));
}

} // namespace
