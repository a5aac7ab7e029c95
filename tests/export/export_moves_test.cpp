/*
 * Tests the registry that remembers where exports were moved and which were forgotten. Records are
 * appended through ExportLocations and then read back to resolve a root to its current place.
 * Roots are compared without regard to trailing slashes, and a resolved one ends in a single
 * slash.
 */
#include "export/ExportLocationsRecord.h"
#include "foundation/ExportLocations.h"
#include "foundation/Paths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

using testing_support::readFile;

namespace {

// The registry as written by its own writer and read back.
class ExportMovesTest : public HomeTest {
protected:
    // Returns void because ASSERT_TRUE needs it; a failure leaves only this helper, and the test
    // goes on.
    static void move(const QString& from, const QString& to) {
        ASSERT_TRUE(ExportLocations::record("move", from, to));
    }
    // Fixes the time that is stamped on each row.
    FakeClock clock_{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
};

TEST_F(ExportMovesTest, ChainsAndMovesBack) {
    move("/v/A", "/v/B/");
    move("/v/B", "/v/C");
    // In written order, /w/A goes to /w/B and then back, so both names resolve to /w/A.
    move("/w/A", "/w/B");
    move("/w/B/", "/w/A");
    const ExportLocations::Table t = ExportLocations::load();
    for (const char* root : {"/v/A", "/v/A/", "/v/A//", "/v/B"})
        EXPECT_EQ(ExportLocations::current(root, t), "/v/C/") << root;
    EXPECT_EQ(ExportLocations::current("/w/A", t), "/w/A/");
    EXPECT_EQ(ExportLocations::current("/w/B", t), "/w/A/");
}

TEST_F(ExportMovesTest, ALongChainStopsAfterTwentyMoves) {
    for (int i = 0; i < 25; ++i)
        move("/v/E" + QString::number(i), "/v/E" + QString::number(i + 1));
    // From E0 the limit ends the walk five moves early; from E5 exactly twenty remain, so the end
    // is reached.
    EXPECT_EQ(ExportLocations::current("/v/E0"), "/v/E20/");
    EXPECT_EQ(ExportLocations::current("/v/E5"), "/v/E25/");
}

TEST_F(ExportMovesTest, ForgetAndUnforget) {
    ExportLocations::record("forget", "/v/R");
    EXPECT_TRUE(ExportLocations::isForgotten("/v/R/"));
    ExportLocations::record("unforget", "/v/R/");
    EXPECT_FALSE(ExportLocations::isForgotten("/v/R"));

    // A forget written after a move concerns the old place, which is no longer the export's.
    move("/v/S", "/v/T");
    ExportLocations::record("forget", "/v/S");
    EXPECT_FALSE(ExportLocations::isForgotten("/v/S"));
    // /v/S resolves to /v/T first, so forgetting the new place also covers the old name.
    ExportLocations::record("forget", "/v/T");
    EXPECT_TRUE(ExportLocations::isForgotten("/v/S"));
}

TEST_F(ExportMovesTest, RowsAreCleanedAndStamped) {
    move("/v/with\ttab", "/v/line\nbreak");
    ExportLocations::record("forget", "/v/x");
    // Tabs and line breaks separate fields and rows, so inside paths they become spaces. A forget
    // leaves the third field empty, which keeps the time in the fourth.
    EXPECT_EQ(readFile(Paths::exportMoves()), "move\t/v/with tab\t/v/line break\t2026-03-14 09:30\n"
                                              "forget\t/v/x\t\t2026-03-14 09:30\n");
}

} // namespace
