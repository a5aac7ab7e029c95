// The date presets of the archive list (their stored texts and time ranges, in the test's fixed
// zone) and the search words taken from the active search for highlighting.
#include "archive/ArchiveDatePreset.h"
#include "archive/ArchiveModel.h"
#include "tests/archive/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace {

using archive_testing::at;
using archive_testing::secs;

// The stored text and the key "ar.date." plus that text are tied to each preset's position in the
// list, so a new or moved preset must change this list too.
TEST(ArchiveDatePreset, StoredTextsAndKeysGoBothWays) {
    const QStringList raw = {"any", "last30", "last12", "thisYear", "custom"};
    // Fatal, because the loop below indexes both lists by the same number.
    ASSERT_EQ(allArchiveDatePresets().size(), raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const ArchiveDatePreset preset = allArchiveDatePresets()[i];
        EXPECT_EQ(rawValue(preset), raw[i]);
        EXPECT_EQ(key(preset), "ar.date." + raw[i]);
        EXPECT_EQ(archiveDatePresetFromRaw(raw[i]), preset);
    }
    // Reading a stored text is exact: another case, an inner space or a trailing one gives no
    // preset rather than a near match.
    for (const QString bad : {"", "Any", "last 30", "custom "})
        EXPECT_EQ(archiveDatePresetFromRaw(bad), std::nullopt) << bad.toStdString();
}

// "Last" presets count back from now and keep the time of day: 30 days before 14 March 2026 09:30
// is 12 February 09:30. They and "this year" have no upper end. Custom dates are put in order and
// widened to whole days, so 10 March 16:45 and 2 March 08:00 give 2 March 00:00 up to 11 March
// 00:00.
TEST(ArchiveDatePreset, RangesOfEachPreset) {
    const QDateTime now = at(2026, 3, 14, 9, 30);
    struct Case {
        const char* name;
        ArchiveDatePreset preset;
        QDateTime now, customFrom, customTo;
        ArchiveDateBounds expected;
    };
    // The summer time row guards against adding 86400 seconds for a day: 29 March has only 23
    // hours, so that would end at 01:00 on the 30th instead of midnight. Custom without dates sets
    // no limit at either end, just like "any".
    const Case cases[] = {
        {"any", ArchiveDatePreset::any, now, {}, {}, {}},
        {"last 30 days, same time of day",
         ArchiveDatePreset::last30,
         now,
         {},
         {},
         {secs(at(2026, 2, 12, 9, 30)), std::nullopt}},
        {"last 12 months",
         ArchiveDatePreset::last12,
         now,
         {},
         {},
         {secs(at(2025, 3, 14, 9, 30)), std::nullopt}},
        {"this year, five minutes into it",
         ArchiveDatePreset::thisYear,
         at(2026, 1, 1, 0, 5),
         {},
         {},
         {secs(at(2026, 1, 1)), std::nullopt}},
        {"custom, picked backwards",
         ArchiveDatePreset::custom,
         now,
         at(2026, 3, 10, 16, 45),
         at(2026, 3, 2, 8, 0),
         {secs(at(2026, 3, 2)), secs(at(2026, 3, 11))}},
        {"custom, one day",
         ArchiveDatePreset::custom,
         now,
         at(2026, 3, 5, 23, 59),
         at(2026, 3, 5, 0, 1),
         {secs(at(2026, 3, 5)), secs(at(2026, 3, 6))}},
        // Summer time starts on 29 March in the test's zone: the day after is still whole.
        {"custom, over the change to summer time",
         ArchiveDatePreset::custom,
         now,
         at(2026, 3, 29, 12),
         at(2026, 3, 29, 12),
         {secs(at(2026, 3, 29)), secs(at(2026, 3, 30))}},
        {"custom without dates", ArchiveDatePreset::custom, now, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ArchiveDateBounds b = archiveDateBounds(c.preset, c.now, c.customFrom, c.customTo);
        EXPECT_EQ(b.from, c.expected.from);
        EXPECT_EQ(b.to, c.expected.to);
    }
}

// Punctuation and spaces only separate words, so text made of nothing else gives an empty list.
// Words keep their case, order and repeats.
TEST(ArchiveTerms, RunsOfLettersAndDigitsAtMostSixteen) {
    // Four words more than the limit: w1 to w16 must be kept and w17 to w20 dropped.
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.append(QStringLiteral("w%1").arg(i));
    struct Case {
        QString text;
        QStringList terms;
    };
    const Case cases[] = {
        {"Re: factura-2024 plată!", {"Re", "factura", "2024", "plată"}},
        {"a.b.c@d", {"a", "b", "c", "d"}},
        {twenty.join(u' '), twenty.first(16)},
        {"", {}},
        {" ,.;:!? — \"«»", {}},
        // A letter with a combining accent is one character of the word.
        {QStringLiteral("cafe\u0301 au lait"), {QStringLiteral("cafe\u0301"), "au", "lait"}},
        {QStringLiteral("会議 Счёт"), {QStringLiteral("会議"), QStringLiteral("Счёт")}},
        {"repeat repeat", {"repeat", "repeat"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveModel::termsOf(c.text), c.terms) << c.text.toStdString();
}

} // namespace
