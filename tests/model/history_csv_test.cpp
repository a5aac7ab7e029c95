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

const QByteArray kCsv =
    "timestamp,type,detail,location\n"
    "2026-03-01 09:00,scanare,\"Scan: 12 folders found\",\"\"\n"
    "2026-03-01 09:05,marcare,\"30 messages labeled\",\"\"\n"
    "2026-03-02 10:00,export,\"9 messages exported and verified\",\"USB \"\"Backup\"\"\"\n"
    "2026-03-03 12:00,avertisment,\"The Mac was off for more than 9 days; older messages were "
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

TEST_F(HistoryCsvFile, AnEmptyHistoryGivesTheHeaderAlone) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target()).path()));
    ASSERT_TRUE(HistoryCsv::write(target()));
    EXPECT_EQ(readFile(target()), "timestamp,type,detail,location\n");
}

TEST_F(HistoryCsvFile, AFolderThatIsNotThereIsAFailure) {
    writeFile(Paths::history(), kHistory);
    EXPECT_FALSE(HistoryCsv::write(target()));
    EXPECT_FALSE(QFileInfo::exists(target()));
}

// Saving from the action bar: the panel, the file, and a failure told.
class HistoryCsvSaving : public HistoryCsvFile {
protected:
    void SetUp() override {
        HistoryCsvFile::SetUp();
        writeFile(Paths::history(), kHistory);
    }
    platform::SavePanelDouble panel;
    platform::AlertsDouble alerts;
    Model model;
};

TEST_F(HistoryCsvSaving, TheChosenFileGetsTheHistory) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target()).path()));
    panel.answer = target();
    model.history()->exportHistoryCSV();
    ASSERT_EQ(panel.requests.size(), 1);
    EXPECT_EQ(panel.requests[0].name, "Dovane-Activitate.csv");
    EXPECT_EQ(panel.requests[0].suffix, "csv");
    ASSERT_TRUE(testing_support::waitUntil([&] { return QFileInfo::exists(target()); }));
    EXPECT_EQ(readFile(target()), kCsv);
    testing_support::runEventsFor(50);
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(HistoryCsvSaving, CancellingWritesNothing) {
    model.history()->exportHistoryCSV();
    testing_support::runEventsFor(50);
    EXPECT_TRUE(alerts.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(target()).path()));
}

TEST_F(HistoryCsvSaving, AFailedWriteIsShownAndKeepsWhatWasThere) {
    // A folder where the file should go: it cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(target()));
    panel.answer = target();
    model.history()->exportHistoryCSV();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !alerts.pending.empty(); }));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, "The history could not be saved");
    EXPECT_EQ(alerts.shown[0].buttons, QStringList{"OK"});
    EXPECT_TRUE(QFileInfo(target()).isDir());
}

} // namespace
