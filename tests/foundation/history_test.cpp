/*
 * Covers the event history from the written line to the parsed event and the reduced set kept for
 * status. Events are appended as tab-separated fields, then read back whole, streamed from a byte
 * offset, or thinned to the essentials. Reading also consults the recorded folder moves, so an
 * export root may differ from what the file says. The tests share a fake clock set shortly before
 * midnight and a history file that many of them write by hand.
 */
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QFileInfo>
#include <QSet>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

class HistoryTest : public HomeTest {
protected:
    FakeClock clock{QDateTime(QDate(2026, 7, 1), QTime(23, 59, 40))};
};

TEST(HistoryStamp, LocalTimeInTheFixedPattern) {
    FakeClock clock(QDateTime(QDate(2026, 3, 29), QTime(4, 5)));
    EXPECT_EQ(History::stamp(), "2026-03-29 04:05");
    // Midnight UTC shows as 02:00, so this expects a local zone two hours ahead of UTC in winter.
    EXPECT_EQ(History::stampOf(QDateTime(QDate(2025, 12, 31), QTime(0, 0), Qt::UTC)),
              "2025-12-31 02:00"); // shown in local time
}

TEST_F(HistoryTest, AppendWritesFourFiveOrSixFields) {
    // Empty fields at the end are left out, but an empty c keeps its place when an account
    // follows, or the account would be read as c. That gives four, five or six fields.
    const struct {
        const char* c;
        const char* account;
        const char* line;
    } cases[] = {
        {"", "", "2026-07-01 23:59\tpurge\t3\t1\n"},
        {"/Volumes/X/E/", "", "2026-07-01 23:59\tpurge\t3\t1\t/Volumes/X/E/\n"},
        {"/Volumes/X/E/", "Acasă", "2026-07-01 23:59\tpurge\t3\t1\t/Volumes/X/E/\tAcasă\n"},
        {"", "Acasă", "2026-07-01 23:59\tpurge\t3\t1\t\tAcasă\n"},
    };
    for (const auto& c : cases) {
        // Each case compares the whole file, so the line of the case before must be gone.
        testing_support::clearBase();
        History::append("purge", "3", "1", QString::fromUtf8(c.c), QString::fromUtf8(c.account));
        EXPECT_EQ(readFile(Paths::history()).toStdString(), c.line);
    }
}

TEST_F(HistoryTest, EveryFieldIsCleanedSoNoLineCanBeForged) {
    // Tabs would add fields and line breaks would add events. The Unicode separators, vertical tab
    // and form feed are replaced too, each by one space: c, d, e and f end up in a single field.
    History::append("labelRename", "a\tb", QString::fromUtf8("c\rd\ne\u2028f"), {},
                    QString::fromUtf8("x\u0085y\vz\fw"));
    EXPECT_EQ(readFile(Paths::history()).toStdString(),
              "2026-07-01 23:59\tlabelRename\ta b\tc d e f\t\tx y z w\n");
    const QList<HistoryEvent> events = History::read();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].b, "c d e f");
    EXPECT_EQ(events[0].d, "x y z w");
}

TEST_F(HistoryTest, AppendsAddToTheEnd) {
    // The omitted b is still written as an empty fourth field, hence the tab before the line feed.
    History::append("canceled", "scan");
    // 23:59:40 plus 30 seconds is 00:00:10, so the date in the stamp changes as well.
    clock.advanceSecs(30);
    History::append("auto", "0", {}, {}, "Munca");
    EXPECT_EQ(readFile(Paths::history()),
              "2026-07-01 23:59\tcanceled\tscan\t\n2026-07-02 00:00\tauto\t0\t\t\tMunca\n");
}

TEST_F(HistoryTest, ReadAcceptsTwoToSixOrMoreFields) {
    // Six lines give four events: the one with a single field and the blank one are skipped. The
    // carriage return after 12 is dropped, and a seventh field is ignored.
    writeFile(Paths::history(), "2026-01-01 10:00\tscan\n"
                                "lonely\n"
                                "\n"
                                "2026-01-01 10:01\tapply\t12\r\n"
                                "2026-01-01 10:02\twarn\tgap\t3\tc\td\textra\n"
                                "2026-01-01 10:03\tlabelRemove\tL\t\t\tA, B\n");
    const QList<HistoryEvent> e = History::read();
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].ts, "2026-01-01 10:00");
    EXPECT_EQ(e[0].type, "scan");
    EXPECT_TRUE(e[0].a.isEmpty() && e[0].b.isEmpty() && e[0].c.isEmpty() && e[0].d.isEmpty());
    EXPECT_EQ(e[1].a, "12");
    EXPECT_EQ(e[2].c, "c");
    EXPECT_EQ(e[2].d, "d");
    // Empty fields in the middle keep their place, so the names still arrive in d.
    EXPECT_EQ(e[3].b, "");
    EXPECT_EQ(e[3].d, "A, B");
}

TEST_F(HistoryTest, MissingOrNonUtf8FileReadsEmpty) {
    EXPECT_TRUE(History::read().isEmpty());
    // As with the error codes, one invalid byte makes the whole file read as empty.
    writeFile(Paths::history(), "2026-01-01 10:00\tscan\t\xff\n");
    EXPECT_TRUE(History::read().isEmpty());
}

TEST_F(HistoryTest, ExportRootsFollowRecordedMoves) {
    // The bare t in place of a stamp is accepted, so reading does not check the form of the time.
    const QByteArray lines = "t\texport\t5\tDisc\t/Volumes/A/E\n"
                             "t\texportBad\t5\tDisc\t/Volumes/A/F//\n"
                             "t\tcleanup\t5\t0\t/Volumes/A/E\n"
                             "t\texport\t5\tDisc\n";
    writeFile(Paths::history(), lines);
    // No move recorded: the roots stay exactly as written.
    QList<HistoryEvent> e = History::read();
    EXPECT_EQ(e[0].c, "/Volumes/A/E");
    EXPECT_EQ(e[1].c, "/Volumes/A/F//");

    // With one move on record, the roots of export and exportBad events go through the location
    // lookup, which normalises even those that have not moved.
    writeFile(Paths::exportMoves(), "move\t/Volumes/A/E/\t/Volumes/B/E/\tt\n");
    e = History::read();
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].c, "/Volumes/B/E/");
    EXPECT_EQ(e[1].c, "/Volumes/A/F/"); // normalised though not moved
    EXPECT_EQ(e[2].c, "/Volumes/A/E");  // other types are never mapped
    EXPECT_EQ(e[3].c, "");
}

TEST_F(HistoryTest, EveryReadMakesNewIds) {
    History::append("scan", "4");
    const QList<HistoryEvent> first = History::read(), second = History::read();
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(first[0].ts, second[0].ts);
    EXPECT_EQ(first[0].a, second[0].a);
    // An id is good within one read. To recognise an event across reads, compare its fields.
    EXPECT_NE(first[0].id, second[0].id);
}

TEST(HistRow, IdJoinsStampKindAndText) {
    const HistRow a{"2026-01-01 10:00", 2, "Exported", true, "", "", 0, ""};
    // This row differs in its flag, paths, number and account, yet shares the id. Rows with equal
    // stamp, kind and text can't be told apart by id.
    const HistRow b{"2026-01-01 10:00", 2, "Exported", false, "/x/", "/x/", 1, "Acc"};
    EXPECT_EQ(a.id(), "2026-01-01 10:00|2|Exported");
    EXPECT_EQ(a.id(), b.id());
}

} // namespace

TEST_F(HistoryTest, EventsStreamFromAnOffsetAndALongLineIsSkippedAlone) {
    // The middle line is 3 << 20, or 3,145,728, bytes long. It is passed over and reading resumes
    // at the next line feed, so the event after it is not lost.
    writeFile(Paths::history(), "2026-01-01 10:00\tscan\t1\n" + QByteArray(3 << 20, 'x') +
                                    "\n2026-01-01 10:01\tscan\t2\n");
    const QList<HistoryEvent> all = History::read();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].a, "2");
    // Take the size before appending: it is then the offset at which the new line begins.
    const qint64 offset = QFileInfo(Paths::history()).size();
    History::append("export", "7", "Documents", "/d/Dovane-Export_x/");
    QStringList later;
    History::forEach([&](const HistoryEvent& e) { later.append(e.type + ":" + e.a); }, offset);
    EXPECT_EQ(later, QStringList{"export:7"});
}

TEST_F(HistoryTest, EssentialsKeepWhatTheStatusIsBuiltFromInFileOrder) {
    QByteArray text;
    const auto line = [&](const QByteArray& fields) {
        text += "2026-01-01 10:00\t" + fields + '\n';
    };
    // The export to /e/A/ further down replaces this one, because one export is kept per root.
    line("export\t1\tUSB\t/e/A/");
    line("warn\tfolder-gone\tOld"); // before the last labeling run: gone
    line("exportBad\t2\tUSB\t/e/B/\tWork");
    line("export\t3\tUSB\t/e/A/"); // the newest of /e/A/
    // This labeling run is the dividing line for warnings: those before it are dropped.
    line("auto\t0");
    line("warn\tgap\tInbox");
    line("warn\tfolder-gone\tArchive");
    line("warn\tgap\tInbox"); // the newest of its kind and value
    line("export\t4\tUSB\t"); // no root: not an export of a folder
    // These scans fill the quota of recent events, so the older lines above must survive by their
    // own rules.
    for (int i = 0; i < History::keptRecent; ++i)
        line("scan\t" + QByteArray::number(i));
    writeFile(Paths::history(), text);

    QStringList kept;
    for (const HistoryEvent& e : History::essentials())
        kept.append(e.type + ':' + e.a + ':' + e.b);
    // Survivors keep the place of their newest line. Export 3 therefore comes after exportBad 2,
    // and the Inbox gap after the Archive warning.
    QStringList expected{"exportBad:2:USB", "export:3:USB", "warn:folder-gone:Archive",
                         "warn:gap:Inbox"};
    for (int i = 0; i < History::keptRecent; ++i)
        expected.append("scan:" + QString::number(i) + ':');
    EXPECT_EQ(kept, expected);
}

TEST_F(HistoryTest, EssentialsKeepTheExportRootsAndWarningsSeenLast) {
    QByteArray text;
    // The loop runs to keptExportRoots inclusive and so writes one root more than may be kept.
    for (int i = 0; i <= History::keptExportRoots; ++i)
        text += "2026-01-01 10:00\texport\t1\tUSB\t/e/" + QByteArray::number(i) + "/\n";
    // Root 0 moves to the end of the queue, which leaves root 1 as the oldest and the one to go.
    text += "2026-01-01 10:00\texport\t9\tUSB\t/e/0/\n"; // seen again: among the last now
    for (int i = 0; i <= History::keptWarnings; ++i)
        text += "2026-01-01 10:00\twarn\tgap\t" + QByteArray::number(i) + '\n';
    writeFile(Paths::history(), text);

    QSet<QString> roots, warned;
    // The file holds two types of event, so whatever is not an export goes into the warnings set.
    for (const HistoryEvent& e : History::essentials())
        (e.type == "export" ? roots : warned).insert(e.type == "export" ? e.c : e.b);
    EXPECT_EQ(roots.size(), History::keptExportRoots);
    EXPECT_TRUE(roots.contains("/e/0/"));
    EXPECT_FALSE(roots.contains("/e/1/")) << "the root exported longest ago goes";
    EXPECT_TRUE(roots.contains("/e/" + QString::number(History::keptExportRoots) + "/"));
    EXPECT_EQ(warned.size(), History::keptWarnings);
    EXPECT_FALSE(warned.contains("0"));
}
