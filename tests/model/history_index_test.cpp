/*
 * Checks HistoryIndex, which holds an entry for each row of the history and gets the row's event
 * back from the file on request. A scan reads the file as a tail, whole or following pass, and
 * take() merges the result and tells whether rows were replaced or older or newer ones were added.
 * A following pass starts from the index's own resume(). Contents are mostly compared with the
 * rows made from History::read().
 */
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "model/HistoryIndex.h"
#include "model/HistoryRows.h"
#include "tests/support/TestHome.h"

#include <QFile>

using testing_support::writeFile;
using Pass = HistoryIndex::Pass;
using Change = HistoryIndex::Change;

namespace {

// The number ends up in the row's text, which is how the tests tell one row from another.
QByteArray applyLine(int n) {
    return QStringLiteral("2026-03-01 10:00\tapply\t%1\t\n").arg(n).toUtf8();
}

// `count` labeling lines, each its own row, the i-th labeling i messages.
QByteArray applyLines(int from, int count) {
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += applyLine(i);
    return out;
}

void append(const QByteArray& bytes) {
    // Append mode keeps the earlier bytes as they were, which a following pass relies on. The file
    // is closed on return, so a scan after this call sees the new lines.
    QFile file(Paths::history());
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What the index shows, as read back from the file: each row's text, in file order.
QStringList texts(const HistoryIndex& index) {
    QStringList out;
    History::Places places;
    for (qsizetype i = 0; i < index.size(); ++i) {
        const std::optional<HistoryEvent> e = index.event(i, places);
        // A row that cannot be read back becomes a question mark, so it shows up as a difference
        // in the comparison and the positions of the others stay right.
        out << (e ? HistoryRows::rowOf(*e).value_or(HistRow{}).text : QStringLiteral("?"));
    }
    return out;
}

// The rows History::read() and historyRows() give, oldest first, as texts.
QStringList expectedTexts() {
    QStringList out;
    // historyRows() gives the newest row first, so prepending turns the list into file order.
    for (const HistRow& r : HistoryRows::historyRows(History::read()))
        out.prepend(r.text);
    return out;
}

using Index = HomeTest;

TEST_F(Index, HoldsTheRowsAndReadsThemBackAsTheHistoryDoes) {
    writeFile(Paths::history(), "2026-03-01 10:00\tscan\t4\t\n"
                                "2026-03-01 10:01\tpurge\t1\t1\n"
                                "2026-03-01 10:02\tapply\t5\t\r2026-03-01 10:03\tauto\t0\t\n"
                                "\xff\xfe broken\n"
                                "2026-03-01 10:04\tcanceled\texport\t\n"
                                "2026-03-01 10:05\texport\t2\tDocs\t/x/E/\n");
    HistoryIndex index;
    EXPECT_EQ(index.take(HistoryIndex::scan(Pass::whole, {})).kind, Change::replaced);
    // The scan, both halves of the split apply line and the export make four rows. The purge, the
    // broken line and the canceled export give none.
    ASSERT_EQ(index.size(), 4);
    // A stray line break splits a stored line into two rows of the same line.
    EXPECT_EQ(index.entry(1).line, index.entry(2).line);
    EXPECT_EQ(index.entry(1).part, 0);
    EXPECT_EQ(index.entry(2).part, 1);
    EXPECT_EQ(index.entry(3).kind, HistoryRows::exportKind);
    EXPECT_EQ(texts(index), expectedTexts());
    EXPECT_TRUE(index.whole());
}

TEST_F(Index, TheTailComesFirstAndTheOlderRowsGoBeforeIt) {
    writeFile(Paths::history(), applyLines(0, 5000));
    HistoryIndex index;
    const Change tail = index.take(HistoryIndex::scan(Pass::tail, {}));
    EXPECT_EQ(tail.kind, Change::replaced);
    // Only bounds are checked, as the number of rows in the tail is left to the scan.
    ASSERT_GT(index.size(), 100);
    ASSERT_LT(index.size(), 5000);
    EXPECT_FALSE(index.whole());
    const qsizetype tailRows = index.size();
    const QString newest = texts(index).last();

    // The whole pass covers the tail again, but rows already held must not be added twice. With
    // 2000 rows in the tail, for instance, the change would count 3000 older ones.
    const Change older = index.take(HistoryIndex::scan(Pass::whole, {}));
    EXPECT_EQ(older.kind, Change::older);
    EXPECT_EQ(older.count, 5000 - tailRows);
    EXPECT_EQ(index.size(), 5000);
    EXPECT_TRUE(index.whole());
    EXPECT_EQ(texts(index).last(), newest);
    EXPECT_EQ(texts(index), expectedTexts());
}

TEST_F(Index, AFollowingPassReadsOnlyWhatWasAppended) {
    writeFile(Paths::history(), applyLines(0, 3));
    HistoryIndex index;
    index.take(HistoryIndex::scan(Pass::whole, {}));
    append(applyLines(3, 2));
    // resume() is taken after the first take(), so this pass begins behind the three rows already
    // held and finds two.
    const Change newer = index.take(HistoryIndex::scan(Pass::more, index.resume()));
    EXPECT_EQ(newer.kind, Change::newer);
    EXPECT_EQ(newer.count, 2);
    EXPECT_EQ(texts(index), expectedTexts());
    // Nothing appended: nothing changes.
    const Change none = index.take(HistoryIndex::scan(Pass::more, index.resume()));
    // An unchanged file is also reported as newer, so it is the count of 0 that tells there is
    // nothing to add.
    EXPECT_EQ(none.kind, Change::newer);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(index.size(), 5);
}

TEST_F(Index, ANewFileIsReadWhole) {
    const struct {
        const char* name;
        QByteArray next; // history.tsv as a following pass finds it
    } cases[] = {
        {"shorter", applyLines(100, 2)},
        {"as long, other lines", applyLines(900, 3)},
        {"longer, other lines", applyLines(900, 6)},
        {"gone", {}},
    };
    for (const auto& c : cases) {
        // Removes the files of the case before, so the first pass starts from the same three lines
        // again.
        testing_support::clearBase();
        writeFile(Paths::history(), applyLines(0, 3));
        HistoryIndex index;
        index.take(HistoryIndex::scan(Pass::whole, {}));
        ASSERT_TRUE(QFile::remove(Paths::history()));
        // The last case leaves no file at all, and the index must then become empty.
        if (!c.next.isEmpty()) writeFile(Paths::history(), c.next);
        // The pass asks only for what follows the resume point, but that point belongs to the
        // removed file. Six other lines in place of three could pass for an append by size alone,
        // so the old rows must be seen to be gone and be replaced.
        const Change change = index.take(HistoryIndex::scan(Pass::more, index.resume()));
        EXPECT_EQ(change.kind, Change::replaced) << c.name;
        EXPECT_EQ(texts(index), expectedTexts()) << c.name;
    }
}

TEST_F(Index, ALinkInTheHistorysPlaceReadsAsNoHistory) {
    writeFile(testing_support::baseDir() + "/elsewhere.tsv", applyLines(0, 3));
    Paths::ensure();
    // The linked file holds three valid rows, so a size of 0 shows that the link was not followed.
    ASSERT_TRUE(QFile::link(testing_support::baseDir() + "/elsewhere.tsv", Paths::history()));
    HistoryIndex index;
    index.take(HistoryIndex::scan(Pass::whole, {}));
    EXPECT_EQ(index.size(), 0);
}

} // namespace
