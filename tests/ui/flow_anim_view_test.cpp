/*
 * Checks the illustrations at three levels: colour keys and layer geometry, the moments at which a
 * view builds its layers, and the pixels of painted frames. A view is empty until its first
 * layout() or, for ExportFlowView, a change of kind; after that, a new appearance or kind builds
 * at once and starts its time afresh. Pixel tests pass the time to paint() in seconds, while the
 * tests of build times compare builtAt() with a fake clock. Pixel positions are those of a 300 by
 * 300 design square.
 */
#include "tests/support/FakeClock.h"
#include "ui/illustrations/ExportFlowView.h"
#include "ui/illustrations/FlowAnimView.h"
#include "ui/illustrations/StampLabelView.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Compares with a tiny tolerance, as the times are computed in floating point. The size check
// leaves this helper before the loop could read past the shorter list, but the calling test goes
// on.
void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

// Times are fractions of a cycle of four rounds. Each switch lies 0.0005 either side of a quarter,
// such as 0.2495 to 0.2505. The one at 0 would start at -0.0005, so its key sits at 0.00001 and
// the times still rise.
TEST(StampColours, ShiftZeroKeysSwitchAtEachRound) {
    const StampLabelView::ColorKeys keys = StampLabelView::colorTimes(0);
    expectTimes(keys.times,
                {0, 0.00001, 0.0005, 0.2495, 0.2505, 0.4995, 0.5005, 0.7495, 0.7505, 1});
    const std::vector<quint32> colours{0xE5634D, 0xE5634D, 0x3B96FF, 0x3B96FF, 0xF5A524,
                                       0xF5A524, 0x14A38B, 0x14A38B, 0xE5634D, 0xE5634D};
    EXPECT_EQ(keys.colors, colours);
}

// The cycle lasts 6.8 seconds, four rounds of 1.7, so the shift is 1.462 / 6.8 = 0.215 and the
// first switch runs from 0.2145 to 0.2155. The first and last colours are equal, so the loop
// closes without a jump.
TEST(StampColours, AShiftMovesTheChangesLater) {
    const StampLabelView::ColorKeys keys = StampLabelView::colorTimes(1.462);
    expectTimes(keys.times, {0, 0.2145, 0.2155, 0.4645, 0.4655, 0.7145, 0.7155, 0.9645, 0.9655, 1});
    EXPECT_EQ(keys.colors.front(), 0xE5634Du);
    EXPECT_EQ(keys.colors.back(), 0xE5634Du);
}

// Sheets are stored from the bottom up, and the last one lies at the given position. Each sheet
// below moves by -2.5 and +3, so the lowest of three is at 100 - 5 and 100 + 6.
TEST(FlowPieces, APileStepsOutLeftAndDownUnderItsTopSheet) {
    const Layer pile = FlowAnimView::pile({100, 100}, 3, StampPalette::light);
    ASSERT_EQ(pile.sublayers.size(), 3u);
    EXPECT_EQ(pile.sublayers[0].position, QPointF(95, 106));
    EXPECT_EQ(pile.sublayers[1].position, QPointF(97.5, 103));
    EXPECT_EQ(pile.sublayers[2].position, QPointF(100, 100));
    EXPECT_EQ(pile.sublayers[2].bounds, QSizeF(104, 132));
    EXPECT_TRUE(FlowAnimView::pile({100, 100}, 0, StampPalette::light).sublayers.empty());
}

TEST(FlowPieces, AMarkIsACapsuleWithACheckAndABar) {
    const Layer mark = FlowAnimView::markLayer({62, 22});
    EXPECT_EQ(mark.bounds, QSizeF(62, 22));
    EXPECT_EQ(mark.fill, QColor(0x3B, 0x96, 0xFF));
    EXPECT_TRUE(mark.path.contains(QPointF(31, 11)));
    // The corner's centre is (11, 11). This point is about 12.7 away from it, beyond the radius,
    // while (11, 1) is 10 away and so inside.
    EXPECT_FALSE(mark.path.contains(QPointF(2, 2))); // cut off by the radius of 11
    EXPECT_TRUE(mark.path.contains(QPointF(11, 1)));
    ASSERT_EQ(mark.sublayers.size(), 2u);

    const Layer& check = mark.sublayers[0];
    ASSERT_EQ(check.path.elementCount(), 3);
    // The points and the line width are fractions of the height of 22: 0.3 * 22 = 6.6, 0.52 * 22 =
    // 11.44 and 0.13 * 22 = 2.86.
    EXPECT_EQ(QPointF(check.path.elementAt(0)), QPointF(6.6, 11.44));
    EXPECT_EQ(QPointF(check.path.elementAt(1)), QPointF(9.68, 14.96));
    EXPECT_EQ(QPointF(check.path.elementAt(2)), QPointF(15.84, 7.48));
    EXPECT_DOUBLE_EQ(check.lineWidth, 2.86);
    EXPECT_EQ(check.stroke, QColor(Qt::white));
    // An invalid colour means no fill: the check is an open stroke, and filling it would give a
    // triangle.
    EXPECT_FALSE(check.fill.isValid());

    const Layer& bar = mark.sublayers[1];
    EXPECT_EQ(bar.bounds, QSizeF(29, 3.96));
    // A position is a layer's centre, so half the bar's size is added to its left and top edges.
    // The sum 9.02 + 1.98 = 11 is the middle of the capsule.
    EXPECT_EQ(bar.position, QPointF(20.9 + 14.5, 9.02 + 1.98));
}

TEST(FlowPieces, TheFlyingSheetHasATitleAndFourLines) {
    const Layer sheet = ExportFlowView::miniSheet(StampPalette::dark);
    EXPECT_EQ(sheet.bounds, QSizeF(58, 70));
    ASSERT_EQ(sheet.sublayers.size(), 6u);
    EXPECT_EQ(sheet.sublayers[0].fill, FlowAnimView::c(0x2C251E));
    // Half of 58 by 70: the first layer is the paper itself, centred, and the title and lines come
    // after it.
    EXPECT_EQ(sheet.sublayers[0].position, QPointF(29, 35));
    EXPECT_EQ(sheet.sublayers[1].position, QPointF(20, 11));
    EXPECT_EQ(sheet.sublayers[5].position, QPointF(22, 53.75));
}

// Counts the builds the base class asks for.
class CountingView : public FlowAnimView {
public:
    int builds = 0;

protected:
    // Adds a single layer in the palette's sheet colour. The colour tells which palette was
    // passed, and a layer count above one would mean that an earlier build was not cleared.
    void build(const StampPalette& palette) override {
        ++builds;
        container.add(rounded({0, 0, 10, 10}, 2, c(palette.sheet)));
    }
};

TEST(FlowAnimView, BuildsOncePerAppearance) {
    CountingView view;
    view.setDark(true); // nothing built yet: nothing to do
    EXPECT_EQ(view.builds, 0);
    EXPECT_FALSE(view.builtDark().has_value());
    view.layout();
    view.layout();
    EXPECT_EQ(view.builds, 1);
    // The appearance set before the first layout was remembered and used for that build.
    EXPECT_EQ(view.builtDark(), true);
    EXPECT_EQ(view.layers().sublayers.at(0).fill, FlowAnimView::c(0x2C251E));

    view.setDark(false);
    view.setDark(false);
    view.layout();
    EXPECT_EQ(view.builds, 2);
    EXPECT_EQ(view.layers().sublayers.size(), 1u); // the old layers are gone
    EXPECT_EQ(view.layers().sublayers.at(0).fill, FlowAnimView::c(0xFFFFFF));
    // No layout() follows here: once a view is built, a changed appearance builds it straight
    // away.
    view.setDark(true);
    EXPECT_EQ(view.builds, 3);
}

// The build time is the zero point of the animation, in seconds. The clock moves by 2500 ms, so
// the second build must lie exactly 2.5 later.
TEST(FlowAnimView, EveryBuildStartsTheTimelinesAfresh) {
    FakeClock clock;
    CountingView view;
    view.layout();
    const double first = view.builtAt();
    EXPECT_DOUBLE_EQ(first, double(clock.msecsSinceEpoch()) / 1000);
    clock.advanceMSecs(2500);
    view.setDark(true);
    EXPECT_DOUBLE_EQ(view.builtAt(), first + 2.5);
}

// A frame of the design square in an image of `size`, on transparent ground.
QImage frame(const FlowAnimView& view, double t, QSize size = {300, 300}) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this the checks for alpha 0 would read
    // leftovers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(painter, QSizeF(size), t);
    return image;
}

// Allows each channel to be off by 2 but demands full opacity, so a half-transparent edge does not
// pass as blue.
bool blue(QRgb pixel) {
    return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - 0x3B) <= 2 &&
           std::abs(qGreen(pixel) - 0x96) <= 2 && std::abs(qBlue(pixel) - 0xFF) <= 2;
}

TEST(ExportFlowView, OnlyANewKindBuilds) {
    FakeClock clock;
    const auto now = [&] { return double(clock.msecsSinceEpoch()) / 1000; };
    ExportFlowView view;
    view.setKind(DestKind::custom); // the same kind: still nothing
    EXPECT_FALSE(view.builtDark().has_value());
    view.layout(); // custom is built at the first layout
    ASSERT_TRUE(view.builtDark().has_value());
    EXPECT_EQ(view.layers().sublayers.size(), 10u); // a folder has a back and a front

    ExportFlowView network;
    network.setKind(DestKind::network); // any other kind is built at once
    EXPECT_EQ(network.builtAt(), now());
    EXPECT_EQ(network.layers().sublayers.size(), 9u);
    clock.advanceSecs(1);
    network.setKind(DestKind::network);
    // One second has passed and the build time has not moved, so setting the same kind did not
    // build again.
    EXPECT_EQ(network.builtAt(), now() - 1);
    network.setKind(DestKind::external);
    EXPECT_EQ(network.builtAt(), now());
    EXPECT_EQ(network.layers().sublayers.size(), 9u);
}

TEST(ExportFlowView, TheBadgeShowsWhenASheetLandsAndInTheStillPicture) {
    const QPoint badge(270, 134); // the green disc above its check
    ExportFlowView view;
    // This change of kind already builds the layers, so frames can be painted without a layout().
    view.setKind(DestKind::icloud);
    EXPECT_EQ(qAlpha(frame(view, 0.2).pixel(badge)), 0);
    EXPECT_EQ(frame(view, 0.7).pixel(badge), 0xFF14A38Bu);
    EXPECT_EQ(frame(view, 1.7).pixel(badge), 0xFF14A38Bu); // every second
    EXPECT_EQ(qAlpha(frame(view, 1.99).pixel(badge)), 0);

    view.setStill(true);
    // The view was built while moving, so the still picture needs a build of its own. The stamp's
    // test sets still before its first layout and does without.
    view.rebuild();
    EXPECT_EQ(frame(view, 0).pixel(badge), 0xFF14A38Bu);
    EXPECT_EQ(frame(view, 0), frame(view, 0.5)); // nothing moves
}

TEST(ExportFlowView, DarkTurnsTheEnvelopeAmberAndKeepsTheFolder) {
    const QPoint pocket(74, 200);
    const QPoint folderFront(240, 215);
    ExportFlowView view;
    view.setKind(DestKind::documents);
    EXPECT_EQ(frame(view, 0.3).pixel(pocket), 0xFF2767CCu);
    EXPECT_EQ(frame(view, 0.3).pixel(folderFront), 0xFF3B96FFu);
    // The same moment is painted in both appearances, so a difference in colour comes from the
    // palette and not from the motion.
    view.setDark(true);
    EXPECT_EQ(frame(view, 0.3).pixel(pocket), 0xFFF5A524u);
    EXPECT_EQ(frame(view, 0.3).pixel(folderFront), 0xFF3B96FFu);
}

TEST(StampLabelView, ThePadTakesTheNextLabelColourEachRound) {
    const QPoint pad(130, 166);
    StampLabelView view;
    view.layout();
    // At the impact of each round, the pad is pressed on the sheet.
    EXPECT_TRUE(blue(frame(view, 0.76).pixel(pad)));
    // Rounds start 1.7 seconds apart, and adding 0.76 hits the same moment in each. After blue,
    // amber, green and red, the fifth round at 6.8 is blue again.
    EXPECT_EQ(frame(view, 1.7 + 0.76).pixel(pad), 0xFFF5A524u);
    EXPECT_EQ(frame(view, 3.4 + 0.76).pixel(pad), 0xFF14A38Bu);
    EXPECT_EQ(frame(view, 5.1 + 0.76).pixel(pad), 0xFFE5634Du);
    EXPECT_TRUE(blue(frame(view, 6.8 + 0.76).pixel(pad)));
}

TEST(StampLabelView, StillShowsABlueMarkUnderTheRaisedStampFittedAndCentred) {
    StampLabelView view;
    view.setStill(true);
    view.layout();
    const QPoint markEnd(177, 162); // the capsule's right end, beside its bar
    EXPECT_TRUE(blue(frame(view, 0).pixel(markEnd)));
    EXPECT_EQ(frame(view, 0), frame(view, 1.1));
    // 600 by 400: the square at 4/3, centred across.
    const QImage wide = frame(view, 0, {600, 400});
    // The scale is 400 / 300 and the square becomes 400 wide, leaving 100 on each side. The mark's
    // end thus moves to x = 100 + 236 and y = 216.
    EXPECT_TRUE(blue(wide.pixel(int(100 + 177 * 4.0 / 3), int(162 * 4.0 / 3))));
    // x = 50 and x = 550 lie in the two side margins, which must stay unpainted.
    EXPECT_EQ(qAlpha(wide.pixel(50, 300)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(550, 300)), 0);
}

} // namespace
