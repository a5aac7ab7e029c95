/*
 * Checks how Model picks up what a running job writes to files: a progress line at
 * Paths::progress() and year counts at Paths::yearsOut(). Parsing tests write a file and call
 * pollProgress() directly, while timing tests call startPolling() and move TimersDouble forward by
 * hand, so no real time passes. The rest pin down the life of the timer: one at a time, none after
 * a stop, none after the Model is destroyed.
 */
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "tests/support/TestHome.h"

#include <QFile>

namespace {

class ProgressPoll : public HomeTest {
protected:
    void writeProgress(const QByteArray& data) {
        testing_support::writeFile(Paths::progress(), data);
    }

    // Outlives the Model in each test body, so timer counts can still be read once the model is
    // gone.
    TimersDouble timers;
};

} // namespace

TEST_F(ProgressPoll, ReadsTheProgressLineAndCapsIt) {
    struct Case {
        QByteArray file;
        std::optional<double> progress;
        QString label;
    };
    // The value is count divided by total, held between 0 and 1: 15 of 10 gives 1.0 and 2.5 of 10
    // gives 0.25. A total of zero or less yields 0.0 instead of a division. The label is the
    // fourth field alone, trimmed, so "B" in the last case is dropped.
    const Case cases[] = {
        {"P\t5\t10\tInbox", 0.5, "Inbox"},
        {"P\t15\t10", 1.0, ""},
        {"P\t3\t0\tx", 0.0, "x"},
        {"P\t3\t-2", 0.0, ""},
        {"P\t-3\t10\tx", 0.0, "x"}, // a negative count is no progress below zero
        {"\n  P\t1\t4\tWork / Sent  \r\n", 0.25, "Work / Sent"},
        {"P\t2.5\t10\tA\tB", 0.25, "A"},
    };
    for (const Case& c : cases) {
        Model model;
        writeProgress(c.file);
        model.pollProgress();
        EXPECT_EQ(model.progress(), c.progress) << c.file.toStdString();
        EXPECT_EQ(model.progressLabel(), c.label) << c.file.toStdString();
    }
}

TEST_F(ProgressPoll, AnythingElseChangesNothing) {
    const QByteArray files[] = {"",          "X\t1\t2",   "P\t1",  "P\ta\t2",          "P\t1\t2x",
                                "P\tnan\t2", "P\t1\tinf", "P 1 2", "P\t1\t2\t\xff\xfe"};
    for (const QByteArray& file : files) {
        Model model;
        // Seeded with values no case could produce, so a rejected line that reset the progress to
        // 0 or blanked the label would show.
        model.setProgress(0.3);
        model.setProgressLabel("before");
        writeProgress(file);
        model.pollProgress();
        EXPECT_EQ(model.progress(), 0.3) << file.toStdString();
        EXPECT_EQ(model.progressLabel(), "before") << file.toStdString();
    }
    Model model;
    QFile::remove(Paths::progress());
    model.pollProgress();
    EXPECT_FALSE(model.progress().has_value());
}

TEST_F(ProgressPoll, StartingDropsAStaleFileAndTicksEveryHalfSecond) {
    Model model;
    writeProgress("P\t9\t10\told run");
    model.startPolling();
    EXPECT_FALSE(QFile::exists(Paths::progress()));
    timers.advance(500);
    EXPECT_FALSE(model.progress().has_value());

    writeProgress("P\t1\t10\tnew run");
    // The first tick came at 500 ms and found no file; the second is due at 1000 ms, so 499 more
    // must still show nothing.
    timers.advance(499);
    EXPECT_FALSE(model.progress().has_value());
    timers.advance(1);
    EXPECT_EQ(model.progress(), 0.1);
    EXPECT_EQ(model.progressLabel(), "new run");
}

TEST_F(ProgressPoll, AtMostOneTimerRuns) {
    Model model;
    model.stopPolling(); // nothing to stop
    EXPECT_EQ(timers.running(), 0);
    model.startPolling();
    model.startPolling();
    EXPECT_EQ(timers.running(), 1);
    model.stopPolling();
    EXPECT_EQ(timers.running(), 0);
    EXPECT_FALSE(model.polling());
}

TEST_F(ProgressPoll, StoppingKeepsTheFile) {
    Model model;
    model.startPolling();
    writeProgress("P\t1\t2");
    model.stopPolling();
    EXPECT_TRUE(QFile::exists(Paths::progress()));
    // Four half-second ticks' worth of time: one surviving timer would read the 1 of 2 left in the
    // file.
    timers.advance(2000);
    EXPECT_FALSE(model.progress().has_value());
}

TEST_F(ProgressPoll, TicksAfterTheModelIsGoneDoNothing) {
    auto model = std::make_unique<Model>();
    model->startPolling();
    model.reset(); // gone while it polls
    writeProgress("P\t1\t2");
    timers.advance(1000);
    EXPECT_EQ(timers.fired, 0);
    EXPECT_EQ(timers.running(), 0);
}

TEST_F(ProgressPoll, YearCountsAreMergedWhileTheyAreRead) {
    Model model;
    QList<ExportItem> items;
    for (const char* fid : {"7", "8", "9"}) {
        ExportItem item;
        item.id = QStringLiteral("XF") + fid;
        item.fid = fid;
        items.append(item);
    }
    model.exportRun()->setExportItems(items);
    model.exportRun()->setYearsReading(true);
    // Lines carry the bare fid, while results are keyed by the item's id, "XF7". A "D" line
    // completes a fid; the two malformed lines at the end are skipped without spoiling the counts
    // of 7.
    testing_support::writeFile(Paths::yearsOut(),
                               "Y\t7\t2024\t10\nY\t7\t2025\t4\nU\t7\t2\nD\t7\n"
                               "Y\t8\t2025\t3\n"           // no "D": not complete
                               "Y\t9\t2025\t3\r\nD\t9\r\n" // CR LF: nothing parses for 9
                               "Y\t7\tyear\t1\nshort\n");
    model.pollProgress();
    YearCounts seven;
    seven.byYear = {{2024, 10}, {2025, 4}};
    seven.undated = 2;
    EXPECT_EQ(model.exportRun()->yearData().keys(), QStringList{"XF7"});
    EXPECT_EQ(model.exportRun()->yearData().value("XF7"), seven);
}
