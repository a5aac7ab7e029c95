#include "foundation/ExportLog.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "model/FinishRecord.h"
#include "tests/support/TestHome.h"

using testing_support::writeFile;

namespace {

const QString kRoot = QStringLiteral("/d/Dovane-Export_2026-12-16_0700/");

int exportLines() {
    int n = 0;
    History::forEach([&](const HistoryEvent& e) { n += e.type.startsWith("export") ? 1 : 0; });
    return n;
}

} // namespace

using FinishRecordTest = HomeTest;

TEST_F(FinishRecordTest, ARecordingResumedAfterAnyWriteWritesEachLineOnce) {
    Paths::ensure();
    // An earlier export of the same name, recorded before this one began.
    writeFile(Paths::history(), "2026-12-16 06:00\texport\t3\tDocuments\t" + kRoot.toUtf8() + "\n");
    writeFile(Paths::exports(), "12\t2026-12-16 06:00\t3\n");
    FinishState judged;
    judged.dest = kRoot;
    judged.files = 3;
    const FinishState state = FinishRecord::begin(judged);
    EXPECT_EQ(state.step, FinishState::Step::recording);
    EXPECT_GT(state.historyAt, 0);
    EXPECT_GT(state.exportsAt, 0);
    EXPECT_EQ(FinishRecord::begin(state), state); // a resumed recording keeps its sizes

    // The first pass, then a resumed one after a stop at any point of it.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(FinishRecord::history(state, "export", "3", "Documents", kRoot, "Work"));
        EXPECT_TRUE(FinishRecord::exports(state, {"12", "40"}, 3));
    }
    EXPECT_EQ(exportLines(), 2);
    EXPECT_EQ(testing_support::readFile(Paths::exports()).count('\n'), 3);

    // The engine's lines after the sizes do not stand in for the export's own.
    FinishState other = FinishRecord::begin(judged);
    History::append("scan", "4");
    ExportLog::append({"12"}, 5);
    EXPECT_TRUE(FinishRecord::exports(other, {"12", "40"}, 3));
    EXPECT_EQ(testing_support::readFile(Paths::exports()).count('\n'), 6);
}
