/*
 * Checks that appending to the export ledger either stores complete rows or reports failure, and
 * that a damaged ledger is repaired by the next append. The tests write rows built by row(),
 * damage the file by hand or through a FileOpsDouble, then read it back with readLedger and
 * compare whole rows. The double is mostly kept in an inner scope, so that the repairing append
 * runs without the injected failure. Headers are counted as well, since a second one in the middle
 * would be as wrong as none.
 */
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFiles.h"
#include "freespace/DurableAppend.h"
#include "platform/FileOpsDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;
using Step = platform::FileOpsDouble::Step;

namespace {

// Builds the same row for the same n, so tests can compare what was read with a fresh call. The
// values are chosen to strain the CSV: commas and quotes in the path, a comma inside a category,
// letters outside ASCII and an emoji in the subject. Read state and flag vary with n: row(2) is
// read with flag 2, row(3) unread with flag 0.
Cleanup::LedgerRow row(int n, Cleanup::Status status = Cleanup::Status::deleted) {
    Cleanup::LedgerRow r;
    r.batch = "B2026-03-14 09:30:0" + QString::number(n % 10);
    r.time = "2026-03-14 09:30:00";
    r.status = status;
    r.meta.path = QString("Work/Inbox/%1, \"quoted\".eml").arg(n);
    r.meta.outlookID = QString::number(100 + n);
    r.meta.messageID = QString("<%1@x>").arg(n);
    r.meta.account = "Work";
    r.meta.folder = "Inbox/Proiecte";
    r.meta.folderID = "77";
    r.meta.categories = {"Roșu", "Blue, light"};
    r.meta.isRead = n % 2 == 0;
    r.meta.flag = n % 3;
    r.meta.received = "2025-01-01 08:00:00";
    r.meta.subject = QString::fromUtf8("Întâlnire \xF0\x9F\x93\x85 ") + QString::number(n);
    r.sha = QString(64, u'a');
    r.bytes = 1000 + n;
    return r;
}

QByteArray headerLine() {
    // csvLine leaves the line feed out, so it is added here to compare with the bytes of the file.
    return Cleanup::csvLine(Cleanup::ledgerHeader()).toUtf8() + '\n';
}

class LedgerAppend : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The export folder has to be there first; the appends under test create the ledger, and
        // the folder is the test's part.
        QDir().mkpath(root);
    }
    QString root = baseDir() + "/Dovane-Export_2026-03-14_0930/";
    QString ledger = root + "DELETED.csv";
};

TEST_F(LedgerAppend, ANewLedgerStartsWithItsHeaderOnce) {
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(1)}));
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(2), row(3)}));
    const QByteArray text = readFile(ledger);
    EXPECT_TRUE(text.startsWith(headerLine()));
    // The second append finds a ledger and must add rows only; a header written per call would
    // make this 2.
    EXPECT_EQ(text.count(headerLine()), 1);
    EXPECT_EQ(Cleanup::readLedger(root), (QList<Cleanup::LedgerRow>{row(1), row(2), row(3)}));
    // Nothing to append still makes the file, with its header only.
    const QString other = baseDir() + "/other/";
    QDir().mkpath(other);
    ASSERT_TRUE(Cleanup::appendLedger(other, {}));
    EXPECT_EQ(readFile(other + "DELETED.csv"), headerLine());
    EXPECT_TRUE(Cleanup::readLedger(other).isEmpty());
}

TEST_F(LedgerAppend, AnEmptyLedgerGetsItsHeaderFirst) {
    writeFile(ledger, "");
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(1)}));
    EXPECT_TRUE(readFile(ledger).startsWith(headerLine()));
    EXPECT_EQ(Cleanup::readLedger(root), QList<Cleanup::LedgerRow>{row(1)});
}

TEST_F(LedgerAppend, AHeaderlessLedgerLosesNoRow) {
    // A ledger that has rows but no header: the append must neither put a header behind them nor
    // take the first row for one.
    writeFile(ledger, Cleanup::csvLine(Cleanup::ledgerFields(row(1))).toUtf8() + '\n');
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(2)}));
    EXPECT_FALSE(readFile(ledger).contains(headerLine()));
    EXPECT_EQ(Cleanup::readLedger(root), (QList<Cleanup::LedgerRow>{row(1), row(2)}));
}

TEST_F(LedgerAppend, ATornLastLineStaysAlone) {
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(1)}));
    QFile file(ledger);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Stops inside an open quote and without a line feed. Appended directly behind it, row 2 would
    // become part of this field and be lost.
    file.write("\"B1\",\"2026-03-14 09:31:00\",\"deleted\",\"Work/x");
    file.close();
    ASSERT_TRUE(Cleanup::endsWithPartialLine(ledger));
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(2)}));
    EXPECT_FALSE(Cleanup::endsWithPartialLine(ledger));
    // The torn line stays in the file but has too few fields to be read as a row.
    EXPECT_EQ(Cleanup::readLedger(root), (QList<Cleanup::LedgerRow>{row(1), row(2)}));
}

TEST_F(LedgerAppend, ARowThatWouldTearItsLineIsRefused) {
    Cleanup::LedgerRow torn = row(2);
    torn.meta.path = "Work/a\nb.eml";
    // One bad row refuses the whole call, before the ledger is created: row 1 is sound and still
    // not written.
    EXPECT_FALSE(Cleanup::appendLedger(root, {row(1), torn}));
    EXPECT_FALSE(QFile::exists(ledger));
    torn.meta.path = "Work/a\rb.eml"; // a CR stays inside its quotes
    ASSERT_TRUE(Cleanup::appendLedger(root, {torn}));
    EXPECT_EQ(Cleanup::readLedger(root), QList<Cleanup::LedgerRow>{torn});
}

TEST_F(LedgerAppend, NeverThroughALinkOrIntoAPipe) {
    const QString elsewhere = baseDir() + "/elsewhere.csv";
    writeFile(elsewhere, "keep\n");
    ASSERT_TRUE(QFile::link(elsewhere, ledger));
    EXPECT_FALSE(Cleanup::appendLedger(root, {row(1)}));
    EXPECT_EQ(readFile(elsewhere), "keep\n");
    // Removes the link itself, not its target, to make room for the pipe.
    QFile::remove(ledger);
    // A plain blocking open for writing waits until a pipe has a reader, and there is none here;
    // the append has to return false instead of hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ledger).constData(), 0600), 0);
    EXPECT_FALSE(Cleanup::appendLedger(root, {row(1)}));
}

// Each step of the append failing in turn: the caller is told, the file stays readable with
// every row written before, and the next append goes through.
TEST_F(LedgerAppend, EveryFailingStepIsReportedAndRepaired) {
    const struct {
        const char* name;
        Step step;
        // Which call of that step fails, from 1. On a new ledger the first sync is that of the
        // header, the second that of the folder.
        int nth;
        bool onNewFile;
    } cases[] = {
        {"open of a new ledger", Step::open, 1, true},
        {"write of a new ledger's header", Step::write, 1, true},
        {"sync of a new ledger's header", Step::sync, 1, true},
        {"link of a new ledger", Step::link, 1, true},
        {"sync of the export folder", Step::sync, 2, true},
        {"open", Step::open, 1, false},
        {"seek", Step::seek, 1, false},
        {"write", Step::write, 1, false},
        {"sync", Step::sync, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts without a ledger; those on an existing one then create it with row 1,
        // before the double is installed.
        QFile::remove(ledger);
        QList<Cleanup::LedgerRow> before;
        if (!c.onNewFile) {
            before = {row(1)};
            ASSERT_TRUE(Cleanup::appendLedger(root, before));
        }
        {
            platform::FileOpsDouble ops;
            ops.fail(c.step, c.nth);
            EXPECT_FALSE(Cleanup::appendLedger(root, {row(2)}));
        }
        const QList<Cleanup::LedgerRow> after = Cleanup::readLedger(root);
        // Row 2 may be there or not: a failed sync comes after its bytes were written, a failed
        // open before. Only the rows from before the failure are certain, so only they are
        // compared.
        ASSERT_GE(after.size(), before.size());
        EXPECT_EQ(after.mid(0, before.size()), before);
        ASSERT_TRUE(Cleanup::appendLedger(root, {row(3)}));
        const QList<Cleanup::LedgerRow> rows = Cleanup::readLedger(root);
        EXPECT_EQ(rows.back(), row(3));
        // Holds for the new ledgers too: whether or not the failed attempt left a file, the next
        // append must end with exactly one header.
        EXPECT_EQ(readFile(ledger).count(headerLine()), 1);
        EXPECT_FALSE(Cleanup::endsWithPartialLine(ledger));
    }
}

TEST_F(LedgerAppend, WithoutHardLinksTheLedgerIsCreatedExclusively) {
    platform::FileOpsDouble ops;
    // Refuses the link as a file system without hard links would; the append must still succeed by
    // another way of creating the file.
    ops.fail(Step::link, 1, EPERM);
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(1)}));
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(2)}));
    EXPECT_EQ(readFile(ledger).count(headerLine()), 1);
    EXPECT_EQ(Cleanup::readLedger(root), (QList<Cleanup::LedgerRow>{row(1), row(2)}));

    const QString noTempFiles = baseDir() + "/fat/";
    QDir().mkpath(noTempFiles);
    ops.fail(Step::open, 2, EOPNOTSUPP); // the first open finds no ledger, the second is refused
    ASSERT_TRUE(Cleanup::appendLedger(noTempFiles, {row(3)}));
    EXPECT_EQ(readFile(noTempFiles + "DELETED.csv").count(headerLine()), 1);
    EXPECT_EQ(Cleanup::readLedger(noTempFiles), QList<Cleanup::LedgerRow>{row(3)});
}

TEST_F(LedgerAppend, AWriteCutShortIsRepairedByTheNextAppend) {
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(1)}));
    {
        platform::FileOpsDouble ops;
        // Forty bytes end inside row 2, whose 64-character hash alone is longer, so row 3 never
        // begins and neither may be read back.
        ops.cutAfter(40);
        EXPECT_FALSE(Cleanup::appendLedger(root, {row(2), row(3)}));
    }
    EXPECT_TRUE(Cleanup::endsWithPartialLine(ledger));
    EXPECT_EQ(Cleanup::readLedger(root), QList<Cleanup::LedgerRow>{row(1)});
    ASSERT_TRUE(Cleanup::appendLedger(root, {row(4)}));
    EXPECT_EQ(Cleanup::readLedger(root), (QList<Cleanup::LedgerRow>{row(1), row(4)}));
}

TEST_F(LedgerAppend, ANewLedgerIsNeverHalfMade) {
    // Cut short while the header is written: no ledger appears at all.
    for (long long m : {0ll, 10ll, qsizetype(headerLine().size()) - 1}) {
        platform::FileOpsDouble ops;
        ops.cutAfter(m);
        EXPECT_FALSE(Cleanup::appendLedger(root, {row(1)}));
        EXPECT_FALSE(QFile::exists(ledger)) << m;
    }
}

// The ledger cut at every byte, as a crash in the middle of a write leaves it, then one more
// append: every complete row is read, the new one too, and at most the cut row, shortened.
TEST_F(LedgerAppend, TruncationSweep) {
    const QList<Cleanup::LedgerRow> rows = {row(1), row(2, Cleanup::Status::pending), row(3)};
    ASSERT_TRUE(Cleanup::appendLedger(root, rows));
    const QByteArray whole = readFile(ledger);
    QList<qsizetype> ends; // where each line ends, its line feed included
    for (qsizetype i = 0; i < whole.size(); ++i)
        if (whole[i] == '\n') ends.append(i + 1);
    // The header and three rows; the sweep below relies on ends[0] being the header's end.
    ASSERT_EQ(ends.size(), 4);
    const Cleanup::LedgerRow next = row(4, Cleanup::Status::failed);
    for (qsizetype k = 0; k <= whole.size(); ++k) {
        SCOPED_TRACE(k);
        writeFile(ledger, whole.left(k));
        ASSERT_TRUE(Cleanup::appendLedger(root, {next}));
        const QList<Cleanup::LedgerRow> read = Cleanup::readLedger(root);
        // Rows whose line feed survived the cut; the header's end is skipped. For k equal to
        // ends[1] this is 1, while one byte less gives 0, although that row's text is whole.
        const qsizetype complete =
            std::count_if(ends.begin() + 1, ends.end(), [&](qsizetype end) { return end <= k; });
        ASSERT_GE(read.size(), complete + 1);
        // One for the new row and at most one more for the cut row, when enough of its fields are
        // left.
        ASSERT_LE(read.size(), complete + 2);
        EXPECT_EQ(read.mid(0, complete), rows.mid(0, complete));
        EXPECT_EQ(read.back(), next);
        EXPECT_EQ(Cleanup::readLatest(root), Cleanup::latest(read));
        // Then rows[complete] is the row that was cut. The index stays in range: complete reaches
        // 3 only for the uncut file, which has nothing left over.
        if (read.size() == complete + 2) {
            // Only a cut inside the last field leaves enough fields: all but that one whole.
            const QStringList cut = Cleanup::ledgerFields(read[complete]);
            const QStringList full = Cleanup::ledgerFields(rows[complete]);
            EXPECT_EQ(cut.mid(0, 15), full.mid(0, 15));
            // A shortened last value is a prefix of the full one, or the whole value if only the
            // line feed was lost; with no digit left it is read as 0.
            EXPECT_TRUE(full[15].startsWith(cut[15]) || cut[15] == "0");
        }
        // An empty file gets a new header, so k = 0 gives 1. A cut within the header leaves a
        // broken first line and no other header, so 0. At ends[0] - 1 only the line feed is
        // missing, and the append supplies it.
        EXPECT_EQ(readFile(ledger).count(headerLine()), k > 0 && k < ends[0] - 1 ? 0 : 1);
    }
}

} // namespace
