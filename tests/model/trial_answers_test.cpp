// A dry run's answer lines through the real reader: counts are digits without a sign, and the
// sums of many folders stay at the 64-bit limit.
#include "model/TrialAnswers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

TEST(TrialAnswers, SumsOfHugeCountsStayAtTheLimit) {
    // The first row already brings both sums to the limit, so a plain addition after it would
    // overflow a signed 64-bit number; the sum has to stop there instead.
    const TrialAnswers::Simulation sim =
        TrialAnswers::readSimulation("OK\n"
                                     "R\tA\t9223372036854775807\t9223372036854775807\t1\t0\n"
                                     "R\tB\t9223372036854775807\t1\t1\t0\n"
                                     "R\tC\t3\t9223372036854775807\t1\t0\n");
    EXPECT_EQ(sim.add, kMax);
    EXPECT_EQ(sim.had, kMax);
    EXPECT_EQ(sim.folders, 3);
    ASSERT_EQ(sim.lines.size(), 3);
    // Only the sums are capped: a line keeps its own count.
    EXPECT_EQ(sim.lines[2].add, 3);
}

TEST(TrialAnswers, CountsAreDigitsWithoutASign) {
    // Leading zeros are accepted, so 07 is 7. One above the 64-bit limit is no count and gives 0,
    // unlike a sum, which stays at the limit.
    const struct {
        const char* field;
        qint64 count;
    } cases[] = {
        {"7", 7},  {"07", 7}, {"9223372036854775807", kMax}, {"+7", 0},
        {"-7", 0}, {"-0", 0}, {"9223372036854775808", 0},    {" 7", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        const QString f = QString::fromUtf8(c.field);
        // The same text goes into three count fields, and the line is read without an OK before it
        // or a line break after it.
        const TrialAnswers::Simulation sim =
            TrialAnswers::readSimulation("R\tInbox\t" + f + "\t" + f + "\t1\t" + f);
        ASSERT_EQ(sim.lines.size(), 1) << c.field;
        EXPECT_EQ(sim.lines[0].add, c.count) << c.field;
        EXPECT_EQ(sim.lines[0].had, c.count) << c.field;
        EXPECT_EQ(sim.lines[0].problems, c.count) << c.field;
        EXPECT_EQ(sim.add, c.count) << c.field;
    }
}

} // namespace
