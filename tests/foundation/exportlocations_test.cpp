/*
 * Turns recorded folder moves into present export locations. The tests write a tab-separated file
 * of move, forget and unforget lines, load it into a table of normalised paths, and ask where an
 * old path is now or whether it was forgotten. Lookups normalise the path first and then follow
 * moves hop by hop, so the spelling of a path must not change the answer.
 */
#include "foundation/ExportLocations.h"
#include "foundation/Paths.h"
#include "tests/support/TestHome.h"

#include <QDir>

using testing_support::writeFile;

namespace {

class ExportLocationsTest : public HomeTest {};

TEST(ExportLocationsPure, TrimAndNormalize) {
    // trim just cuts trailing slashes and keeps a lone root slash. normalize also resolves dots
    // and doubled slashes and ends with one slash: /a/./c/../b/ becomes /a/b/.
    const struct {
        const char* in;
        const char* trimmed;
        const char* normalized;
    } cases[] = {
        {"/a/b///", "/a/b", "/a/b/"},
        {"/a/b", "/a/b", "/a/b/"},
        {"/", "/", "/"},
        {"///", "/", "/"},
        {"/a/./c/../b/", "/a/./c/../b", "/a/b/"},
        {"/a//b", "/a//b", "/a/b/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportLocations::trim(c.in), c.trimmed) << c.in;
        EXPECT_EQ(ExportLocations::normalize(c.in), c.normalized) << c.in;
    }
    EXPECT_EQ(ExportLocations::normalize("~/E"), QDir::homePath() + "/E/");
}

TEST_F(ExportLocationsTest, LoadReadsMovesAndForgets) {
    writeFile(Paths::exportMoves(), "move\t/v/a\t/v/b/\tt\n"
                                    "move\t/v/short\n" // too few fields for a move
                                    "forget\t/v/x\n"
                                    "forget\t/v/y\tt\n"
                                    "unforget\t/v/y\n"
                                    "rename\t/v/p\t/v/q\n" // unknown kind
                                    "lonely\n");
    const ExportLocations::Table t = ExportLocations::load();
    EXPECT_EQ(t.moves, (QHash<QString, QString>{{"/v/a/", "/v/b/"}}));
    // Lines apply in order: /v/y is forgotten and then taken back, so /v/x/ remains. A forget line
    // needs no third field.
    EXPECT_EQ(t.forgotten, QSet<QString>{"/v/x/"});
}

TEST_F(ExportLocationsTest, MissingFileGivesAnEmptyTable) {
    const ExportLocations::Table t = ExportLocations::load();
    EXPECT_TRUE(t.moves.isEmpty());
    EXPECT_TRUE(t.forgotten.isEmpty());
    // Without a table argument the lookup loads the file itself, and an unmoved path still comes
    // back normalised.
    EXPECT_EQ(ExportLocations::current("/v/a"), "/v/a/");
}

TEST_F(ExportLocationsTest, MovesAreFollowedAndReplaced) {
    // a -> b -> c; a later move of a replaces the first; moving back to b drops b's own move.
    writeFile(Paths::exportMoves(), "move\t/v/a\t/v/b\tt\n"
                                    "move\t/v/b\t/v/c\tt\n"
                                    "move\t/v/m\t/v/n\tt\n"
                                    "move\t/v/m\t/v/o\tt\n"
                                    "move\t/v/q\t/v/r\tt\n"
                                    "move\t/v/s\t/v/q\tt\n");
    const ExportLocations::Table t = ExportLocations::load();
    EXPECT_EQ(ExportLocations::current("/v/a", t), "/v/c/");
    EXPECT_EQ(ExportLocations::current("/v/a///", t), "/v/c/");
    EXPECT_EQ(ExportLocations::current("/v/m/", t), "/v/o/");
    EXPECT_EQ(ExportLocations::current("/v/q", t), "/v/q/"); // q's own move was dropped
    // Moving s to q makes q a present location again, so the chain stops there instead of going on
    // to r.
    EXPECT_EQ(ExportLocations::current("/v/s", t), "/v/q/");
    // An empty path stays empty and does not become a slash.
    EXPECT_EQ(ExportLocations::current("", t), "");
}

TEST_F(ExportLocationsTest, ACycleEndsAfterTwentyHops) {
    ExportLocations::Table t;
    // The table is built by hand because loading would drop the first move once the second one
    // leads back to /v/a/.
    t.moves = {{"/v/a/", "/v/b/"}, {"/v/b/", "/v/a/"}};
    // An even number of hops around a loop of two ends at the start; 19 or 21 would give the other
    // folder.
    EXPECT_EQ(ExportLocations::current("/v/a", t), "/v/a/"); // 20 hops: back where it started
    EXPECT_EQ(ExportLocations::current("/v/b", t), "/v/b/");
}

TEST_F(ExportLocationsTest, ForgottenFollowsThePresentLocation) {
    // The forget line names the new folder. Asking about /v/a first follows its move to /v/b/ and
    // finds the mark there.
    writeFile(Paths::exportMoves(), "move\t/v/a\t/v/b\tt\nforget\t/v/b/\tt\n");
    EXPECT_TRUE(ExportLocations::isForgotten("/v/a"));
    EXPECT_TRUE(ExportLocations::isForgotten("/v/b"));
    EXPECT_FALSE(ExportLocations::isForgotten("/v/c"));
    EXPECT_FALSE(ExportLocations::isForgotten(""));
}

} // namespace
