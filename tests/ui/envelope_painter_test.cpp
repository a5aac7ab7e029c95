/*
 * Checks the easing and colour helpers of an animated envelope picture, and then the frames it
 * draws. The tables pin the helpers to worked numbers, while the frame tests render one moment of
 * the cycle with frame() and compare single pixels through near(), or whole images where nothing
 * may differ. Sample points are in design units, so they index the default 1024 canvas directly
 * and must be scaled for another size.
 */
#include "ui/illustrations/NIconPainter.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct SmoothCase {
    double x, a, b;
    double expected;
};

class SmoothRamp : public ::testing::TestWithParam<SmoothCase> {};

TEST_P(SmoothRamp, EasesFromZeroToOne) {
    const SmoothCase& c = GetParam();
    // Bounds such as 6.6 and 6.9 have no exact binary form, so the result is compared with a tiny
    // tolerance.
    EXPECT_NEAR(nSmooth(c.x, c.a, c.b), c.expected, 1e-12);
}

// The values follow u*u*(3-2u), with u = (x-a)/(b-a) held between 0 and 1. For 6.9 between 6.6 and
// 7.0, u is 0.75 and the result 0.5625 * 1.5 = 0.84375. NaN must give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SmoothRamp,
    ::testing::Values(SmoothCase{-1, 0, 1, 0}, SmoothCase{0, 0, 1, 0}, SmoothCase{0.5, 0, 1, 0.5},
                      SmoothCase{0.25, 0, 1, 0.15625}, SmoothCase{1, 0, 1, 1},
                      SmoothCase{3, 0, 1, 1}, SmoothCase{6.9, 6.6, 7.0, 0.84375},
                      SmoothCase{2.4, 2.0, 2.8, 0.5},
                      SmoothCase{std::numeric_limits<double>::quiet_NaN(), 0, 1, 0}));

struct MixCase {
    quint32 a, b;
    double t;
    quint32 expected;
};

class ColourMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(ColourMix, BlendsEachChannelRoundingHalvesAway) {
    const MixCase& c = GetParam();
    EXPECT_EQ(NIconPainter::mix(c.a, c.b, c.t), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourMix,
                         ::testing::Values(MixCase{0x2767CC, 0xE1E4EB, 0, 0x2767CC},
                                           MixCase{0x2767CC, 0xE1E4EB, 1, 0xE1E4EB},
                                           MixCase{0x000000, 0xFFFFFF, 0.5, 0x808080},
                                           MixCase{0xFFFFFF, 0x000000, 0.5, 0x808080},
                                           MixCase{0x0A0B0C, 0x0B0C0D, 0.5, 0x0B0C0D},
                                           MixCase{0x2767CC, 0x000000, 0.3, 0x1B488F}));

TEST(NIconPainter, PolyClosesOnlyWhenAsked) {
    const std::array<QPointF, 3> v{{{0, 0}, {10, 10}, {20, 0}}};
    EXPECT_TRUE(NIconPainter::poly({}).isEmpty());
    const QPainterPath open = NIconPainter::poly(v, false);
    const QPainterPath closed = NIconPainter::poly(v);
    EXPECT_EQ(open.elementCount(), 3);
    // Closing adds a line back to the first point as a fourth element, which also moves the
    // current position there.
    EXPECT_EQ(closed.elementCount(), 4);
    EXPECT_EQ(closed.currentPosition(), QPointF(0, 0));
    EXPECT_EQ(open.currentPosition(), QPointF(20, 0));
}

TEST(NIconPainter, ColourCarriesItsOpacity) {
    const QColor c = NIconPainter::col(0x2767CC, 0.25);
    EXPECT_EQ(c.rgb() & 0xFFFFFF, 0x2767CCu);
    // The margin leaves room for an alpha rounded to 8 bits: 64/255 is about 0.251.
    EXPECT_NEAR(c.alphaF(), 0.25, 0.002);
}

// One frame on a transparent canvas of `size`; at 1024 a canvas pixel is a design unit.
QImage frame(double t, bool dark = false, bool still = false, QSize size = {1024, 1024}) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Without the fill, the comparison with an empty image and
    // the alpha checks would mean nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    NIconPainter::draw(painter, QSizeF(size), t, dark, still);
    return image;
}

QRgb opaque(quint32 rgb) {
    return 0xFF000000 | rgb;
}

// The same colour within a step of rounding per channel.
::testing::AssertionResult near(QRgb got, QRgb want) {
    // A difference of 2 passes and 3 fails. Alpha is compared too, so the right colour half faded
    // is not a match.
    const auto off = [](int a, int b) { return std::abs(a - b) > 2; };
    if (off(qRed(got), qRed(want)) || off(qGreen(got), qGreen(want)) ||
        off(qBlue(got), qBlue(want)) || off(qAlpha(got), qAlpha(want)))
        return ::testing::AssertionFailure() << std::hex << "got " << got << ", want " << want;
    return ::testing::AssertionSuccess();
}

// Points on the envelope's pocket and, above the V line, on its flap where the badge appears.
const QPoint pocket(400, 860);
const QPoint badgeDisc(512, 730);

TEST(EnvelopeFrames, TheEnvelopeIsGreyBeforeItTakesTheAccent) {
    EXPECT_TRUE(near(frame(0.5).pixel(pocket), opaque(0xE1E4EB)));
    EXPECT_TRUE(near(frame(2.1).pixel(pocket), opaque(0x2767CC)));
    EXPECT_TRUE(near(frame(0.5, true).pixel(pocket), opaque(0x4A3F34)));
    EXPECT_TRUE(near(frame(2.1, true).pixel(pocket), opaque(0xF5A524)));
}

TEST(EnvelopeFrames, TheBadgeDiscShowsAtTheEndOfTheCycle) {
    for (double t : {6.5, 6.55, 6.6}) {
        EXPECT_TRUE(near(frame(t).pixel(badgeDisc), opaque(0xFFFFFF))) << t;
        EXPECT_TRUE(near(frame(t, true).pixel(badgeDisc), opaque(0x1B1000))) << t;
    }
    // Before it the closed flap is there in the accent colour.
    EXPECT_TRUE(near(frame(5.95).pixel(badgeDisc), opaque(0x2767CC)));
}

TEST(EnvelopeFrames, EverythingFadesInAndOut) {
    const QRgb faded = frame(6.9).pixel(pocket);
    // 0.15625 is 1 - 0.84375, the easing table's row for 6.9 between 6.6 and 7.0, so the expected
    // alpha is about 40.
    EXPECT_NEAR(qAlpha(faded), 0.15625 * 255, 2);
    // This image format keeps colour unmultiplied by alpha, so the accent's gap of 204 - 39 = 165
    // survives the fade; 100 allows for precision lost at low alpha.
    EXPECT_GT(qBlue(faded), qRed(faded) + 100); // still the accent, only fainter
    QImage empty(1024, 1024, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    for (double t : {0.0, 7.0})
        EXPECT_EQ(frame(t), empty) << t;
}

TEST(EnvelopeFrames, TheStillPictureIgnoresTheTime) {
    // The animated picture is empty at time 0, so the colours found below can only come from the
    // still flag.
    const QImage still = frame(0, false, true);
    EXPECT_EQ(frame(3.3, false, true), still);
    EXPECT_EQ(frame(6.9, false, true), still);
    EXPECT_TRUE(near(still.pixel(pocket), opaque(0x2767CC)));
    EXPECT_TRUE(near(still.pixel(badgeDisc), opaque(0x2767CC))); // flap closed, no badge
    EXPECT_NE(frame(3.3, true, true), still);                    // the appearance still counts
}

TEST(EnvelopeFrames, AWideCanvasDrawsTheSquareCentredAtItsHeight) {
    const QImage wide = frame(0, false, true, {300, 200});
    // The square is 200 wide in a canvas of 300, which leaves (300 - 200) / 2 = 50 on each side.
    // The pocket point (400, 860) therefore lands at (128, 167).
    const double s = 200.0 / 1024;
    EXPECT_TRUE(
        near(wide.pixel(QPoint(int(50 + pocket.x() * s), int(pocket.y() * s))), opaque(0x2767CC)));
    // Row 170 is close to the scaled pocket point, so these two pixels are beside the envelope and
    // not above or below it.
    EXPECT_EQ(qAlpha(wide.pixel(20, 170)), 0);  // left of the square
    EXPECT_EQ(qAlpha(wide.pixel(280, 170)), 0); // right of it
}

} // namespace
