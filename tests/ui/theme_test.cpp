/*
 * Checks the theme from its colour tables up to the objects that follow the desktop. Palette and
 * the two decide() functions are tested as plain input and output. Appearance, ThemeColors and
 * Motion are then built on a DesktopLookDouble, whose setters play the part of the user changing
 * the desktop settings. Environment variables take precedence over the desktop and are shared by
 * the whole process, so the fixture clears them before each test.
 */
#include "platform/ActivationDouble.h"
#include "platform/DesktopLookDouble.h"
#include "ui/theme/Appearance.h"
#include "ui/theme/Motion.h"
#include "ui/theme/Palette.h"
#include "ui/theme/ThemeColors.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct PillCase {
    QString name;
    qint64 index;
};

class PillIndex : public ::testing::TestWithParam<PillCase> {};

TEST_P(PillIndex, SumsCodeUnitsModuloSix) {
    EXPECT_EQ(Theme::pillIndex(GetParam().name), GetParam().index);
}

// The sum runs over UTF-16 code units, not visible characters. "abc" is 97 + 98 + 99 = 294, which
// leaves 0, and "Work" is 419, which leaves 5. The two spellings of the accented letter look alike
// but differ: 233 leaves 5, while 101 + 769 = 870 leaves 0. The emoji adds both of its surrogates.
INSTANTIATE_TEST_SUITE_P(
    Table, PillIndex,
    ::testing::Values(PillCase{QString(), 0}, PillCase{QStringLiteral("abc"), 0},
                      PillCase{QStringLiteral("A"), 5}, PillCase{QStringLiteral("Work"), 5},
                      PillCase{QString(QChar(0x00E9)), 5},         // é as one
                      PillCase{QString::fromUtf16(u"e\u0301"), 0}, // e + accent
                      PillCase{QString::fromUcs4(U"\U0001F600"), 1}));

TEST(Palette, PillColorsFollowTheRowAndAppearance) {
    // The names are ones whose index the table above fixes: 0 for the empty name, 5 for "Work" and
    // 1 for the emoji.
    EXPECT_EQ(Theme::pillColors(u"", false).bg, 0xE6EBF2u);
    EXPECT_EQ(Theme::pillColors(u"Work", false).fg, 0x443A74u);
    EXPECT_EQ(Theme::pillColors(u"Work", true).bd, 0x5A4575u);
    EXPECT_EQ(Theme::pillColors(u"\U0001F600", true).bg, 0x3B2A22u);
}

TEST(Palette, RowsAreFoundByExactName) {
    // Compares addresses, so the loop must take each row by reference. Two rows sharing a name
    // would fail too, since a lookup can return only one of them.
    for (const Theme::Row& row : Theme::table)
        EXPECT_EQ(Theme::row(row.name), &row);
    EXPECT_EQ(Theme::row(u"Accent"), nullptr);
    EXPECT_EQ(Theme::row(u"purple"), nullptr);
}

TEST(Palette, PackedColoursBecomeOpaqueSrgb) {
    // The bytes are red, green and blue: 0x27 is 39, 0x67 is 103 and 0xCC is 204. No byte is left
    // for alpha, so it has to be set to 255.
    const QColor c = Theme::ns(0x2767CC);
    EXPECT_EQ(c, QColor(39, 103, 204));
    EXPECT_EQ(c.alpha(), 255);
    EXPECT_EQ(ThemeColors::ns(0x1E9E5A), ThemeColors::okDot());
    EXPECT_EQ(ThemeColors::ns(0xE8A317), ThemeColors::warnDot());
}

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A variable set in the shell that runs the tests would otherwise override the desktop
        // double.
        qunsetenv("DOVANE_APPEARANCE");
        qunsetenv("DOVANE_REDUCE_MOTION");
    }
    platform::DesktopLookDouble desktop;
};

TEST_F(ThemeTest, AccentAndTextOnAccentInBothAppearances) {
    desktop.setDark(false);
    Appearance appearance(desktop);
    ThemeColors theme(appearance);
    EXPECT_EQ(theme.accent(), QColor(39, 103, 204));
    EXPECT_EQ(theme.onacc(), QColor(255, 255, 255));

    QSignalSpy changed(&theme, &ThemeColors::appearanceChanged);
    desktop.setDark(true); // an open window follows without rebuilding anything
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(theme.accent(), QColor(245, 165, 36));
    EXPECT_EQ(theme.onacc(), QColor(27, 16, 0));
    EXPECT_EQ(theme.okDot(), QColor(30, 158, 90)); // the same in both
}

TEST_F(ThemeTest, VariableOverridesTheDesktop) {
    desktop.setDark(false);
    // Set before Appearance is built, so its first answer already has to take the variable into
    // account.
    qputenv("DOVANE_APPEARANCE", "dark");
    Appearance appearance(desktop);
    EXPECT_TRUE(appearance.dark());
    qunsetenv("DOVANE_APPEARANCE");
}

struct AppearanceCase {
    const char* env;
    std::optional<bool> desktop;
    int lightness;
    bool dark;
};

class AppearanceRule : public ::testing::TestWithParam<AppearanceCase> {};

TEST_P(AppearanceRule, Decides) {
    const AppearanceCase& c = GetParam();
    EXPECT_EQ(Appearance::decide(QString::fromUtf8(c.env), c.desktop, c.lightness), c.dark);
}

// The variable wins when it names an appearance, whatever its case and surrounding spaces. An
// empty or unknown word such as "sepia" falls through to the desktop's answer, and only when that
// is missing does lightness count: 30 is dark, 200 is light, and -1 gives light as well.
INSTANTIATE_TEST_SUITE_P(Table, AppearanceRule,
                         ::testing::Values(AppearanceCase{"dark", false, 250, true},
                                           AppearanceCase{" LIGHT ", true, 10, false},
                                           AppearanceCase{"", true, 250, true},
                                           AppearanceCase{"", false, 10, false},
                                           AppearanceCase{"sepia", std::nullopt, 30, true},
                                           AppearanceCase{"", std::nullopt, 200, false},
                                           AppearanceCase{"", std::nullopt, -1, false}));

struct MotionCase {
    const char* env;
    std::optional<bool> animations;
    bool reduce;
};

class MotionRule : public ::testing::TestWithParam<MotionCase> {};

TEST_P(MotionRule, Decides) {
    EXPECT_EQ(Motion::decide(QString::fromUtf8(GetParam().env), GetParam().animations),
              GetParam().reduce);
}

// A recognised word decides in either direction, so "0" keeps motion even with the desktop's
// animations off. Otherwise the desktop's setting is inverted, and with no setting motion stays
// on.
INSTANTIATE_TEST_SUITE_P(Table, MotionRule,
                         ::testing::Values(MotionCase{"1", true, true},
                                           MotionCase{"yes", true, true},
                                           MotionCase{"0", false, false},
                                           MotionCase{"off", false, false},
                                           MotionCase{"", false, true}, MotionCase{"", true, false},
                                           MotionCase{"maybe", std::nullopt, false}));

TEST_F(ThemeTest, ReducedMotionIsReadAgainOnActivation) {
    platform::ActivationDouble activation;
    desktop.setAnimations(true);
    Motion motion(desktop, activation);
    EXPECT_FALSE(motion.reduce());
    EXPECT_EQ(Motion::hover(), 120);

    EXPECT_EQ(motion.pill(), 600);
    EXPECT_EQ(motion.text(), 220);
    QSignalSpy changed(&motion, &Motion::reduceChanged);
    qputenv("DOVANE_REDUCE_MOTION", "1");
    // Changing an environment variable sends no signal, so activation is the moment it gets read
    // again. The desktop is asked to refresh at the same time, once.
    activation.activate();
    EXPECT_EQ(desktop.refreshes, 1);
    EXPECT_TRUE(motion.reduce());
    for (int ms : {motion.text(), motion.pill(), motion.pageDriver(), motion.pageIn(),
                   motion.pageInDelay(), motion.pageOut()})
        EXPECT_EQ(ms, 0);
    EXPECT_EQ(Motion::hover(), 120); // hover feedback stays
    qunsetenv("DOVANE_REDUCE_MOTION");
    desktop.setAnimations(false); // the desktop turning animations off
    EXPECT_TRUE(motion.reduce());
    desktop.setAnimations(true);
    EXPECT_FALSE(motion.reduce());
    // One change is the activation, false to true. Turning animations off left the value true and
    // told nobody, and turning them on again made the second change.
    EXPECT_EQ(changed.count(), 2);
}

TEST(ThemeColours, MixAndAlpha) {
    EXPECT_EQ(ThemeColors::mix(QColor(0, 0, 0), QColor(200, 100, 50), 0.5), QColor(100, 50, 25));
    EXPECT_EQ(ThemeColors::mix(QColor(10, 20, 30), QColor(200, 100, 50), 0), QColor(10, 20, 30));
    // The tolerance leaves room for alpha kept in 8 bits, where 0.12 becomes 31 / 255, about
    // 0.1216.
    EXPECT_NEAR(ThemeColors::alpha(QColor(39, 103, 204), 0.12).alphaF(), 0.12, 0.005);
}

} // namespace
