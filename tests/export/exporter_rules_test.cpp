/*
 * Tests the pure rules of Exporter, which need no files: cleaning labels, quoting CSV fields,
 * wording sizes, judging disk space and choosing the export method. Most are tables of input and
 * expected result, with the input or a short description printed on failure so the case can be
 * found.
 */
#include "export/Exporter.h"

#include <gtest/gtest.h>

#include <limits>

using Exporter::Space;

TEST(ExporterRules, CleanLabel) {
    // The ends are trimmed, inner spaces become dashes and characters such as "/" are dropped, so
    // "Q1 / 2024" keeps two dashes in a row. Leading dots, dashes and underscores go before the
    // cut to 40 characters, so 45 letters after "..." still give 40. The cut counts whole
    // characters: "e" with its combining accent is one, leaving room for 39 more.
    const struct {
        QString text;
        QString label;
    } cases[] = {
        {"  Q1 / 2024 \n", "Q1--2024"},
        {"..hidden", "hidden"},
        {"-_.-x", "x"},
        {"#$%&*()", ""},
        {"a\tb\nc", "abc"},
        {"Ședință_ianuarie.v2", "Ședință_ianuarie.v2"},
        {QString(60, u'a'), QString(40, u'a')},
        {"..." + QString(45, u'b'), QString(40, u'b')},
        {"e\u0301" + QString(45, u'c'), "e\u0301" + QString(39, u'c')}, // one character, two units
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exporter::cleanLabel(c.text), c.label) << c.text.toStdString();
}

TEST(ExporterRules, CsvEscapeAndSizes) {
    EXPECT_EQ(Exporter::csvEscape("a,\"b\""), "\"a,\"\"b\"\"\"");
    EXPECT_EQ(Exporter::csvEscape(""), "\"\"");
    EXPECT_EQ(Exporter::bytesText(1), "1 byte");
    EXPECT_EQ(Exporter::bytesText(1'500'000), "1.5 MB");
    // One share, plus one more for each flag that is set.
    EXPECT_EQ(Exporter::localFactor(false, false), 1);
    EXPECT_EQ(Exporter::localFactor(true, false), 2);
    EXPECT_EQ(Exporter::localFactor(false, true), 2);
    EXPECT_EQ(Exporter::localFactor(true, true), 3);
}

TEST(ExporterRules, SpaceCheck) {
    // The extremes of qint64 are here because plain arithmetic such as big * 3 or small - reserve
    // would overflow, which is undefined for signed numbers.
    constexpr qint64 big = std::numeric_limits<qint64>::max();
    constexpr qint64 small = std::numeric_limits<qint64>::min();
    // Usable space is free minus reserve, and not less than zero. It is fine from factor times
    // (est + 30 %): 3'600 - 1'000 = 2'600 equals 2 * 1'300, and one byte less is tight. Below
    // factor times lo it is tooBig, as with 199 against 2 * 100, but only when `sure` is set. The
    // fine test also holds for an estimate of zero, even with no usable space.
    const struct {
        const char* what;
        qint64 free, reserve, lo, est, factor;
        // Says whether lo can be relied on; without it the worst verdict is tight.
        bool sure;
        Space verdict;
    } cases[] = {
        {"plenty", 10'000, 1'000, 100, 1'000, 2, true, Space::fine},
        {"exactly the margin", 3'600, 1'000, 100, 1'000, 2, true, Space::fine},
        {"one byte short of the margin", 3'599, 1'000, 100, 1'000, 2, true, Space::tight},
        {"below the low size, sure", 1'199, 1'000, 100, 1'000, 2, true, Space::tooBig},
        {"below the low size, unsure", 1'199, 1'000, 100, 1'000, 2, false, Space::tight},
        {"free below the reserve", 10, 1'000, 0, 0, 1, true, Space::fine},
        {"free below the reserve, something to save", 10, 1'000, 1, 1, 1, true, Space::tooBig},
        {"margin rounds down", 1'011, 0, 0, 778, 1, true, Space::fine}, // 778 + 233
        {"huge estimate saturates", big, 0, 1, big, 3, true, Space::tight},
        {"huge low size times factor", big, 0, big, big, 3, true, Space::tooBig},
        {"huge reserve against little free", small + 1, big, 1, 1, 1, true, Space::tooBig},
        {"huge free and no reserve", big, 0, 1'000, 1'000, 3, true, Space::fine},
        // 500 MB usable: above lo, below est + 30 % (780 MB).
        {"staging tight", 2'500'000'000, 2'000'000'000, 400'000'000, 600'000'000, 1, true,
         Space::tight},
        {"staging at the margin", 2'780'000'000, 2'000'000'000, 400'000'000, 600'000'000, 1, true,
         Space::fine},
        {"staging a byte short", 2'779'999'999, 2'000'000'000, 400'000'000, 600'000'000, 1, true,
         Space::tight},
        {"less than the reserve, sure", 1'900'000'000, 2'000'000'000, 1, 10, 1, true,
         Space::tooBig},
        {"less than the reserve, unsure", 1'900'000'000, 2'000'000'000, 1, 10, 1, false,
         Space::tight},
        {"less than the reserve, nothing", 1'900'000'000, 2'000'000'000, 0, 0, 1, true,
         Space::fine},
        {"less than the reserve, no lower bound", 1'900'000'000, 2'000'000'000, 0, 10, 1, true,
         Space::tight},
        // The factor multiplies both the lower bound and the margin.
        {"factor on the lower bound", 3'000'000'000, 2'000'000'000, 400'000'000, 300'000'000, 3,
         true, Space::tooBig},
        {"factor on the margin", 3'000'000'000, 2'000'000'000, 300'000'000, 400'000'000, 2, true,
         Space::tight},
        // Destination: 300 MB free keeps 256 MB, 44 MB usable.
        {"destination, sure", 300'000'000, 256'000'000, 100'000'000, 150'000'000, 1, true,
         Space::tooBig},
        {"destination, unsure", 300'000'000, 256'000'000, 100'000'000, 150'000'000, 1, false,
         Space::tight},
        // Unknown free space passes; huge figures saturate instead of wrapping.
        {"unknown free, huge bounds", big, 2'000'000'000, big / 2, big / 2, 3, true, Space::tooBig},
        {"unknown free, huge estimate", big, 2'000'000'000, 1, big, 1, true, Space::tight},
        {"unknown free", big, 2'000'000'000, 1'000'000, 1'000'000'000, 3, true, Space::fine},
        {"least free", small, 2'000'000'000, 0, 0, 1, true, Space::fine},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exporter::spaceCheck(c.free, c.reserve, c.lo, c.est, c.factor, c.sure), c.verdict)
            << c.what;
}

TEST(ExporterRules, SpaceTexts) {
    // Each verdict must survive the way to text and back, so a new one needs an entry in both
    // directions.
    for (const Space s : {Space::fine, Space::tight, Space::tooBig})
        EXPECT_EQ(Exporter::spaceFromText(Exporter::spaceText(s)), s);
    EXPECT_EQ(Exporter::spaceText(Space::tooBig), "tooBig");
    // Matching is case-sensitive, and unknown text gives no value rather than a default verdict.
    EXPECT_EQ(Exporter::spaceFromText("TIGHT"), std::nullopt);
}

TEST(ExporterRules, OnlyTheExactWordSaveSelectsTheSaveMethod) {
    // False means the save method. Anything else, including other casing, stray spaces, an empty
    // value or none at all, falls to the source method.
    EXPECT_FALSE(Exporter::useSourceFor(QByteArray("save")));
    for (const char* other : {"Save", " save", "save ", "", "source"})
        EXPECT_TRUE(Exporter::useSourceFor(QByteArray(other))) << other;
    EXPECT_TRUE(Exporter::useSourceFor(std::nullopt));
    // Compared with the rule applied to the real environment, so the test holds whatever
    // DOVANE_EXPORT is set to. qgetenv alone returns an empty array for an unset variable, hence
    // the separate test for being set.
    EXPECT_EQ(Exporter::useSource(),
              Exporter::useSourceFor(qEnvironmentVariableIsSet("DOVANE_EXPORT")
                                         ? std::optional(qgetenv("DOVANE_EXPORT"))
                                         : std::nullopt));
}
