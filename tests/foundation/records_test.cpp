/*
 * Checks how tab-separated answer lines become result records, and the small value types beside
 * them: equality, generated ids, defaults and a box shared by two threads. fromLine reads one line
 * and gives the record the id it is handed. fromAnswer splits a whole answer and numbers the
 * records it keeps from 0. A line that is no result gives no record, not an error.
 */
#include "foundation/ApplyResult.h"
#include "foundation/Attn.h"
#include "foundation/Box.h"
#include "foundation/PreviewRow.h"
#include "foundation/ScanItems.h"
#include "foundation/SimResult.h"
#include "foundation/YearCounts.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// The counts are given as found, added, had, errs, which is not their order in a line.
void expectRow(const ApplyResult& r, ApplyResult::Kind kind, const QString& acc,
               const QString& folder, const QString& label, std::array<qint64, 4> counts,
               const QString& note) {
    EXPECT_EQ(r.kind, kind);
    EXPECT_EQ(r.acc, acc);
    EXPECT_EQ(r.folder, folder);
    EXPECT_EQ(r.label, label);
    EXPECT_EQ((std::array<qint64, 4>{r.found, r.added, r.had, r.errs}), counts);
    EXPECT_EQ(r.note, note);
}

TEST(ApplyResultTest, ReadsResultAndErrorLines) {
    using K = ApplyResult::Kind;
    // The id 4 is arbitrary; it has to come back unchanged in the record.
    const auto r = [](const char* line) {
        return ApplyResult::fromLine(QString::fromUtf8(line), 4);
    };

    // Four fields are the fewest an R line can have. Values it does not carry stay empty or 0.
    auto row = r("R\tInbox\t12\t1");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, 4);
    expectRow(*row, K::ok, "", "Inbox", "", {0, 12, 0, 1}, "");

    // After R come folder, added, errors, account, had, found and labels. So added is 5, "x" is no
    // number and gives 0 errors, had is 7 and found is 30. The labels get a blank after each
    // comma.
    row = r("R\tInbox/Work\t5\tx\tme@x\t7\t30\tWork,Proiecte,Alt");
    ASSERT_TRUE(row);
    expectRow(*row, K::ok, "me@x", "Inbox/Work", "Work, Proiecte, Alt", {30, 5, 7, 0}, "");

    row = r("E\tArchive\tfolder gone");
    ASSERT_TRUE(row);
    expectRow(*row, K::error, "", "Archive", "", {0, 0, 0, 0}, "folder gone");

    row = r("E\tArchive\tfolder gone\tme@x\textra");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->acc, "me@x");

    // An R line with three fields and an E line with two are too short, and the tag is
    // case-sensitive.
    for (const char* ignored : {"R\tInbox\t12", "E\tArchive", "OK\t3", "r\ta\t1\t2", ""})
        EXPECT_FALSE(r(ignored)) << ignored;
}

TEST(ApplyResultTest, AnswerRowsAreNumberedInOrder) {
    // The skipped lines use up no number: the rows for A, B and C get 0, 1 and 2 although "OK" and
    // "noise" stand among them.
    const auto rows = ApplyResult::fromAnswer("OK\r\nR\tA\t1\t0\r\nnoise\nE\tB\tbad\nR\tC\t2\t0\n");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(rows[0].errs, 0); // the CR of a CR LF answer is no part of the number
    EXPECT_EQ(rows[1].kind, ApplyResult::Kind::error);
    EXPECT_EQ(rows[2].id, 2);
    EXPECT_EQ(rows[2].added, 2);
}

TEST(RecordsTest, YearCountsEquality) {
    YearCounts a{{{2024, 3}, {2025, 4}}, 1};
    YearCounts b = a;
    EXPECT_EQ(a, b);
    b.undated = 2;
    EXPECT_NE(a, b);
    EXPECT_EQ(YearCounts{}, YearCounts{});
    // A year listed with a count of 0 differs from a year that is not listed.
    EXPECT_NE(YearCounts{}, (YearCounts{{{2024, 0}}, 0}));
}

TEST(RecordsTest, GeneratedIdsDiffer) {
    // Two objects made from the same text still get different ids, so equal rows can be told
    // apart.
    EXPECT_NE(SimLine("L", "t").id, SimLine("L", "t").id);
    EXPECT_NE(PreviewRow("s", "f", "w").id, PreviewRow("s", "f", "w").id);
    EXPECT_NE(AttnAction("Go", [] {}).id, AttnAction("Go", [] {}).id);
    EXPECT_FALSE(SimLine("L", "t").id.isNull());
}

TEST(RecordsTest, DefaultsAndCategoryIdentity) {
    FolderItem f;
    f.count = 10;
    EXPECT_EQ(f.rank, 9);
    EXPECT_EQ(f.exported, "");
    EXPECT_FALSE(f.selected);
    // This id follows from the name, so unlike the generated ones it is the same in separate
    // objects.
    EXPECT_EQ(CatItem{"Work"}.id(), CatItem{"Work"}.id());
}

TEST(RecordsTest, BoxIsSharedAcrossThreads) {
    auto stop = std::make_shared<Box<bool>>(false);
    auto answer = std::make_shared<Box<QString>>(QString());
    // The lambda holds its own shared pointers, so both boxes live as long as either side needs
    // them.
    std::thread worker([stop, answer] {
        while (!stop->v())
            std::this_thread::yield();
        answer->set("stopped");
    });
    stop->set(true);
    // The join comes before the read, so the answer has been set by then.
    worker.join();
    EXPECT_EQ(answer->v(), "stopped");
}

} // namespace
