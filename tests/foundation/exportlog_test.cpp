/*
 * Appends export records, one line per key with a shared stamp and count, and reads them back as
 * the latest stamp for each key. Nothing is merged on writing: older lines stay in the file, and
 * the reader lets later ones replace them.
 */
#include "foundation/ExportLog.h"
#include "foundation/Paths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QFile>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

class ExportLogTest : public HomeTest {
protected:
    FakeClock clock;
};

TEST_F(ExportLogTest, AppendWritesOneStampAndCountPerKey) {
    EXPECT_TRUE(ExportLog::lastByFolder().isEmpty());
    EXPECT_FALSE(QFile::exists(Paths::exports()));
    ExportLog::append({"A", "B"}, 40);
    EXPECT_EQ(readFile(Paths::exports()), "A\t2026-03-14 09:30\t40\nB\t2026-03-14 09:30\t40\n");
    // An empty key list still writes a bare line feed, which the reader must pass over.
    ExportLog::append({}, 3);
    EXPECT_TRUE(readFile(Paths::exports()).endsWith("40\n\n"));
    ExportLog::append({"C\td"}, 1); // a key cannot add a field
    EXPECT_TRUE(readFile(Paths::exports()).endsWith("\nC d\t2026-03-14 09:30\t1\n"));
}

TEST_F(ExportLogTest, LaterLinesWin) {
    ExportLog::append({"A"}, 1);
    clock.advanceSecs(3600);
    ExportLog::append({"B"}, 2);
    clock.advanceSecs(3600);
    ExportLog::append({"A"}, 3);
    const auto last = ExportLog::lastByFolder();
    EXPECT_EQ(last.value("A"), "2026-03-14 11:30");
    EXPECT_EQ(last.value("B"), "2026-03-14 10:30");
}

TEST_F(ExportLogTest, ReaderNeedsTwoFields) {
    // A line without a stamp is skipped, a carriage return at the end is cut from the stamp, and
    // fields after the second are ignored.
    writeFile(Paths::exports(), "only-key\nK\tstamp\r\nL\tst\t5\textra\n\n");
    const QHash<QString, QString> expected{{"K", "stamp"}, {"L", "st"}};
    EXPECT_EQ(ExportLog::lastByFolder(), expected);
}

} // namespace
