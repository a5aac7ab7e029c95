// The export modes' "OK" answer: every field, short answers and malformed numbers.
#include "model/ExportAnswer.h"

#include <gtest/gtest.h>

TEST(ExportAnswer, ReadsAllElevenFields) {
    // Fields are separated by tabs and "OK" itself is the first, so the ten values after it make
    // 11.
    const ExportAnswer a = ExportAnswer::parse("OK\t7\t2\t1\t12\t-1712\t1\t5\t1\tsave\t1\n");
    EXPECT_EQ(a.fields, 11);
    EXPECT_EQ(a.n, 7);
    EXPECT_EQ(a.errs, 2);
    EXPECT_EQ(a.partialDl, 1);
    EXPECT_EQ(a.scopeTotal, 12);
    EXPECT_EQ(a.abortCode, -1712);
    EXPECT_TRUE(a.paused);
    EXPECT_EQ(a.savesSpent(), 5);
    EXPECT_EQ(a.blocked, "1");
    EXPECT_EQ(a.method, "save");
    EXPECT_TRUE(a.clientClosed);
}

TEST(ExportAnswer, TwoFieldsGiveTheCountAndZeroElsewhere) {
    const ExportAnswer a = ExportAnswer::parse("OK\t3");
    EXPECT_EQ(a.fields, 2);
    EXPECT_EQ(a.n, 3);
    EXPECT_EQ(a.errs + a.partialDl + a.scopeTotal + a.abortCode, 0);
    EXPECT_FALSE(a.paused);
    // An absent optional field stays nullopt, which a caller can tell from the zero that the plain
    // numbers fall back to.
    EXPECT_FALSE(a.saves.has_value());
    EXPECT_FALSE(a.blocked.has_value());
    EXPECT_FALSE(a.method.has_value());
    EXPECT_FALSE(a.clientClosed);
}

TEST(ExportAnswer, NonNumbersCountAsZeroAndFlagsAsUnset) {
    struct Case {
        const char* answer;
        int n;
        bool paused;
        std::optional<int> spent;
    };
    // A number must be whole: "1.5" gives 0, not 1, and the space before 4 spoils that field too.
    // As a flag "1" sets paused, while "yes" and "2" do not. A saves field of zero, below zero or
    // in hexadecimal leaves savesSpent() empty. Line ends and spaces around the whole answer do no
    // harm: the last row still reads 2.
    const Case cases[] = {
        {"OK\tx\t0\t0\t0\t0\tyes\t0", 0, false, std::nullopt},
        {"OK\t1.5\t0\t0\t0\t0\t2\t-3", 0, false, std::nullopt},
        {"OK\t 4\t0\t0\t0\t0\t1\t0x10", 0, true, std::nullopt},
        {"\r\n OK\t9\t0\t0\t0\t0\t0\t2\r\n", 9, false, 2},
    };
    for (const Case& c : cases) {
        const ExportAnswer a = ExportAnswer::parse(c.answer);
        EXPECT_EQ(a.n, c.n) << c.answer;
        EXPECT_EQ(a.paused, c.paused) << c.answer;
        EXPECT_EQ(a.savesSpent(), c.spent) << c.answer;
    }
}
