/*
 * Checks the export of the stored activity history to CSV, first through HistoryCsv directly and
 * then through the model's save action with its panel and alerts. Tests put raw tab-separated
 * lines in Paths::history(), export them to target() and compare the bytes, or the cells that
 * cellsOf splits them into. A test that expects a file must create the target's folder first,
 * because the export does not.
 */
#include "foundation/Paths.h"
#include "model/HistoryCsv.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/SavePanelDouble.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Every kind of row, the events that give none, and values that need quoting.
const QByteArray kHistory = "2026-03-01 09:00\tscan\t12\t\n"
                            "2026-03-01 09:05\tapply\t30\t\t\tWork\n"
                            "2026-03-02 10:00\texport\t9\tUSB \"Backup\"\t\tWork\n"
                            "2026-03-02 11:00\tpurge\t3\t1\n"
                            "2026-03-03 12:00\twarn\tgap\t9\n"
                            "2026-03-03 12:30\tcanceled\tcleanup\t\n"
                            "2026-03-03 12:40\tcanceled\texport\t\n"
                            "2026-03-03 12:50\tmystery\t1\t\n"
                            "2026-03-04 08:00\tlabelRename\tA, \"x\"\tB\n"
                            "2026-03-04 08:10\texportBad\t4\tDocs\t/srv/e/\n";

// Seven rows come from the ten lines above: the purge, the canceled export and the mystery event
// give none. Detail and location are quoted even when empty, and a quotation mark inside them is
// doubled. The export row takes its location from the fourth field, its fifth being empty, while
// the exportBad row shows its fifth, /srv/e/, and not Docs.
const QByteArray kCsv =
    "timestamp,type,detail,location\n"
    "2026-03-01 09:00,scanare,\"Scan: 12 folders found\",\"\"\n"
    "2026-03-01 09:05,marcare,\"30 messages labeled\",\"\"\n"
    "2026-03-02 10:00,export,\"9 messages exported and verified\",\"USB \"\"Backup\"\"\"\n"
    "2026-03-03 12:00,avertisment,\"The computer was off for more than 9 days; older messages were "
    "not labeled. Scan again. (error code: DV-112)\",\"\"\n"
    "2026-03-03 12:30,eliberare,\"Free space canceled\",\"\"\n"
    "2026-03-04 08:00,marcare,\"Label renamed: A, \"\"x\"\" → B\",\"\"\n"
    "2026-03-04 08:10,export,\"Export with problems (4 messages)\",\"/srv/e/\"\n";

class HistoryCsvFile : public HomeTest {
protected:
    QString target() const { return testing_support::baseDir() + "/out/Dovane-Activitate.csv"; }
    platform::HomeFolderDouble home{"/home/ana"};
};

TEST_F(HistoryCsvFile, EveryRowOldestFirstQuotedWithAFinalLineFeed) {
    writeFile(Paths::history(), kHistory);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target()).path()));
    ASSERT_TRUE(HistoryCsv::write(target()));
    EXPECT_EQ(readFile(target()).toStdString(), kCsv.toStdString());
}

// The cells of a CSV text as a spreadsheet splits them: quoted cells may hold commas, doubled
// quotation marks and line breaks.
QList<QStringList> cellsOf(const QString& csv) {
    // Walks the text one character at a time, with `quoted` telling whether commas and line feeds
    // are content or separators. A row is stored only at a line feed outside quotes, so a last
    // line without one would be missing from the result.
    QList<QStringList> lines;
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            // Must be tested before the single mark, which ends the quotes. For \"USB
            // \"\"Backup\"\"\" each inner pair adds one mark, and the extra step over its second
            // half keeps that from closing the cell.
            if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            cells << std::exchange(cell, {});
        } else if (c == u'\n') {
            // A line feed ends the cell as well as the row. std::exchange leaves both empty for
            // the next row.
            cells << std::exchange(cell, {});
            lines << std::exchange(cells, {});
        } else {
            cell += c;
        }
    }
    return lines;
}

// History lines another writer may have left, whose values a spreadsheet would run as formulas:
// every line still has its four cells, and none begins with a formula's first character.
TEST_F(HistoryCsvFile, NoCellOfAHostileHistoryBecomesAFormula) {
    // A cell that would begin with a formula character is expected with an apostrophe in front.
    // The first stamp, =1+1,evil, also holds a comma, so it has to stay one cell. In the apply
    // lines the count opens the detail text, which lets +1+1 reach the start of a cell.
    const struct {
        QByteArray line;
        QString stamp;
        QString detail;
        QString location;
    } cases[] = {
        {"=1+1,evil\tscan\t3\n", "'=1+1,evil", "Scan: 3 folders found", ""},
        {"2026-03-01 09:00\texport\t2\t=HYPERLINK(\"http://x\",\"y\")\t\n", "2026-03-01 09:00",
         "2 messages exported and verified", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"2026-03-01 09:01\texportBad\t2\tDocs\t@SUM(A1)\n", "2026-03-01 09:01",
         "Export with problems (2 messages)", "'@SUM(A1)"},
        {"2026-03-01 09:02\tapply\t+1+1\n", "2026-03-01 09:02", "'+1+1 messages labeled", ""},
        {"2026-03-01 09:03\tapply\t-2+3\n", "2026-03-01 09:03", "'-2+3 messages labeled", ""},
        {"2026-03-01 09:05\tapply\t@x\n", "2026-03-01 09:05", "'@x messages labeled", ""},
        {"2026-03-01\tscan\t1\n", "2026-03-01", "Scan: 1 folders found", ""},
        {"2026-03-01 09:07\tscan\t1\n", "2026-03-01 09:07", "Scan: 1 folders found", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // Replaces the line of the case before, so the export holds the header and one row.
        writeFile(Paths::history(), c.line);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target()).path()));
        ASSERT_TRUE(HistoryCsv::write(target()));
        const QList<QStringList> lines = cellsOf(QString::fromUtf8(readFile(target())));
        // These two assertions guard the indexing of lines[1] and its cells below.
        ASSERT_EQ(lines.size(), 2);
        ASSERT_EQ(lines[1].size(), 4);
        for (const QString& cell : lines[1])
            EXPECT_FALSE(!cell.isEmpty() && QStringView(u"=+-@\t\r").contains(cell[0]))
                << cell.toStdString();
        // The type in cell 1 is not compared with a value; only the check of first characters
        // covers it.
        EXPECT_EQ(lines[1][0], c.stamp);
        EXPECT_EQ(lines[1][2], c.detail);
        EXPECT_EQ(lines[1][3], c.location);
    }
    // A tab or a carriage return never reaches a row from the history's lines; a row that held
    // one first would still be kept as text.
    HistRow row;
    row.ts = "2026-03-01 09:08";
    // Kind 2 is written as export in the type column.
    row.kind = 2;
    for (const QString& start : {QString("\t"), QString("\r")}) {
        row.text = start + "=1";
        row.loc = start + "@x";
        // The apostrophe goes inside the quotation marks, before the tab or carriage return, which
        // is itself kept.
        EXPECT_EQ(HistoryCsv::line(row),
                  ("2026-03-01 09:08,export,\"'" + start + "=1\",\"'" + start + "@x\"\n").toUtf8());
    }
}

TEST_F(HistoryCsvFile, AnEmptyHistoryGivesTheHeaderAlone) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target()).path()));
    // No history file was written, and that still counts as a successful export.
    ASSERT_TRUE(HistoryCsv::write(target()));
    EXPECT_EQ(readFile(target()), "timestamp,type,detail,location\n");
}

TEST_F(HistoryCsvFile, AFolderThatIsNotThereIsAFailure) {
    writeFile(Paths::history(), kHistory);
    // The history is there but the folder `out` is not, so the write has to report failure and
    // leave no file behind.
    EXPECT_FALSE(HistoryCsv::write(target()));
    EXPECT_FALSE(QFileInfo::exists(target()));
}

// Saving from the action bar: the panel, the file, and a failure told.
class HistoryCsvSaving : public HistoryCsvFile {
protected:
    // Members are built before SetUp runs, so the model already exists when the history file is
    // written.
    void SetUp() override {
        HistoryCsvFile::SetUp();
        writeFile(Paths::history(), kHistory);
    }
    platform::SavePanelDouble panel;
    platform::AlertsDouble alerts;
    // Declared after the panel and the alerts, so both are in place before the model is built and
    // outlive it.
    Model model;
};

TEST_F(HistoryCsvSaving, TheChosenFileGetsTheHistory) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target()).path()));
    // The panel's answer has to be set before the export asks for it.
    panel.answer = target();
    model.history()->exportHistoryCSV();
    ASSERT_EQ(panel.requests.size(), 1);
    EXPECT_EQ(panel.requests[0].name, "Dovane-Activitate.csv");
    EXPECT_EQ(panel.requests[0].suffix, "csv");
    // The panel's own question before replacing a file speaks the texts table's words.
    const platform::SavePanel::ReplaceQuestion& replace = panel.requests[0].replaceQuestion;
    // The request carries the text with {f} and {d} still in place, not yet filled with a file and
    // folder name.
    EXPECT_EQ(replace.title, "“{f}” already exists. Do you want to replace it?");
    EXPECT_EQ(replace.text, "A file with the same name already exists in “{d}”. Replacing it "
                            "overwrites its contents.");
    EXPECT_EQ(replace.replace, "Replace");
    EXPECT_EQ(replace.cancel, "Cancel");
    // The file may appear only after exportHistoryCSV has returned, so the test runs events until
    // it does.
    ASSERT_TRUE(testing_support::waitUntil([&] { return QFileInfo::exists(target()); }));
    EXPECT_EQ(readFile(target()), kCsv);
    // Gives a late alert time to show up before the check that there was none.
    testing_support::runEventsFor(50);
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(HistoryCsvSaving, CancellingWritesNothing) {
    // panel.answer is left at its default, which stands for a canceled panel.
    model.history()->exportHistoryCSV();
    testing_support::runEventsFor(50);
    EXPECT_TRUE(alerts.shown.isEmpty());
    // Looks at the folder and not just the file, since canceling must not create `out` either.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target()).path()));
}

TEST_F(HistoryCsvSaving, AFailedWriteIsShownAndKeepsWhatWasThere) {
    // A folder where the file should go: it cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(target()));
    panel.answer = target();
    model.history()->exportHistoryCSV();
    // The failure is reported after the call returns, so wait for the alert before looking at what
    // was shown.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, "The history could not be saved");
    EXPECT_EQ(alerts.shown[0].buttons, QStringList{"OK"});
    EXPECT_TRUE(QFileInfo(target()).isDir());
}

} // namespace
