/*
 * Checks animated values at chosen times, from the easing curves up to a whole layer. A timing
 * bends the progress between two keys, a track turns progress into a value, a timeline delays and
 * repeats its tracks, and a layer lays the results over its own values. Times are passed in as
 * plain numbers, so no clock or window takes part.
 */
#include "ui/illustrations/Layer.h"
#include "ui/illustrations/Timeline.h"

#include <gtest/gtest.h>

namespace {

TEST(Timing, CurvesRunFromStartToEnd) {
    for (Timing timing : {Timing::linear, Timing::easeIn, Timing::easeOut, Timing::easeInEaseOut}) {
        EXPECT_DOUBLE_EQ(timed(timing, 0), 0);
        EXPECT_DOUBLE_EQ(timed(timing, 1), 1);
        EXPECT_DOUBLE_EQ(timed(timing, 2), 1); // past the end stays at the end
    }
    EXPECT_DOUBLE_EQ(timed(Timing::linear, 0.3), 0.3);
    EXPECT_NEAR(timed(Timing::easeIn, 0.5), 0.31536, 1e-4);
    // Ease-out is ease-in turned round: at the middle the two add up to 0.31536 + 0.68464 = 1.
    EXPECT_NEAR(timed(Timing::easeOut, 0.5), 0.68464, 1e-4);
    EXPECT_NEAR(timed(Timing::easeInEaseOut, 0.5), 0.5, 1e-6);
    EXPECT_NEAR(timed(Timing::easeInEaseOut, 0.25), 0.12916, 1e-4);
}

double number(const std::optional<KeyValue>& v) {
    return std::get<double>(v.value());
}

// The stamped sheet's slide: out of the input pile, rest under the stamp, on to the output pile.
Timeline slide() {
    // Key times are fractions of the 1.7 round, so the keys fall at 0, 0.374, 1.088, 1.462 and
    // 1.7. Five keys make four stretches, hence four timings.
    return Timeline::repeating(1.7, Track::keyed(LayerKey::positionX, {0, 0.22, 0.64, 0.86, 1},
                                                 {66.0, 150.0, 150.0, 234.0, 234.0},
                                                 {Timing::easeOut, Timing::linear,
                                                  Timing::easeInEaseOut, Timing::linear}));
}

struct SampleCase {
    double t;
    double x;
};

class SlideSamples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SlideSamples, EachStretchAtItsPaceRoundAfterRound) {
    const auto values = slide().valuesAt(GetParam().t);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, LayerKey::positionX);
    EXPECT_NEAR(std::get<double>(values[0].second), GetParam().x, 1e-3);
}

// 0.187 is half of the first stretch, where ease-out has covered 0.68464 of the 84 units. 1.275 /
// 1.7 = 0.75 lies midway between 0.64 and 0.86, giving 150 + 84 / 2 = 192. The last two cases
// repeat these one and ten rounds later.
INSTANTIATE_TEST_SUITE_P(Table, SlideSamples,
                         ::testing::Values(SampleCase{0, 66}, SampleCase{0.187, 66 + 84 * 0.68464},
                                           SampleCase{0.374, 150}, SampleCase{0.7, 150},
                                           SampleCase{1.275, 192}, SampleCase{1.5, 234},
                                           SampleCase{1.7 + 1.275, 192},
                                           SampleCase{17 + 0.187, 66 + 84 * 0.68464}));

TEST(Track, OutsideItsSpanTheLayerKeepsItsOwnValue) {
    Track fade = Track::keyed(LayerKey::opacity, {0, 0.8, 1}, {1.0, 1.0, 0.0});
    fade.begin = 0.1;
    fade.span = 1.5;
    EXPECT_FALSE(fade.valueAt(0.05, 2).has_value());
    EXPECT_DOUBLE_EQ(number(fade.valueAt(0.1, 2)), 1);
    // Fractions count over the track's own span: 1.45 is 0.9 of the way through it, midway between
    // the keys at 0.8 and 1. The track ends at 1.6, so 1.7 has no value although the round of 2 is
    // still running.
    EXPECT_DOUBLE_EQ(number(fade.valueAt(0.1 + 1.5 * 0.9, 2)), 0.5);
    EXPECT_FALSE(fade.valueAt(1.7, 2).has_value());
}

TEST(Track, DiscreteValuesHoldUntilTheNextKey) {
    Track steps = Track::keyed(LayerKey::opacity, {0, 0.5, 1}, {0.0, 1.0, 0.5});
    steps.discrete = true;
    EXPECT_DOUBLE_EQ(number(steps.valueAt(0.49, 1)), 0);
    EXPECT_DOUBLE_EQ(number(steps.valueAt(0.5, 1)), 1);
    EXPECT_DOUBLE_EQ(number(steps.valueAt(0.99, 1)), 1);
    EXPECT_DOUBLE_EQ(number(steps.valueAt(1, 1)), 0.5);
}

TEST(Track, APathIsFollowedAtAnEvenSpeed) {
    Track along;
    along.key = LayerKey::position;
    along.path = QPainterPath(QPointF(0, 0));
    along.path.lineTo(0, 100);
    along.path.lineTo(100, 100);
    const auto at = [&](double t) { return std::get<QPointF>(along.valueAt(t, 1).value()); };
    // The path is 200 long, so 0.75 is 150 along it: 100 down the first leg, then 50 across the
    // second.
    EXPECT_EQ(at(0), QPointF(0, 0));
    EXPECT_EQ(at(0.25), QPointF(0, 50));
    EXPECT_EQ(at(0.75), QPointF(50, 100));
    EXPECT_EQ(at(1), QPointF(100, 100));
}

TEST(Track, ColoursMeetHalfway) {
    const Track c =
        Track::keyed(LayerKey::fillColor, {0, 1}, {QColor(0, 0, 200), QColor(200, 100, 0)});
    EXPECT_EQ(std::get<QColor>(c.valueAt(0.5, 1).value()), QColor(100, 50, 100));
}

TEST(Timeline, NothingBeforeItBegins) {
    Timeline late = slide();
    late.begin = 1;
    EXPECT_TRUE(late.valuesAt(0.9).empty());
    EXPECT_NEAR(std::get<double>(late.valuesAt(1 + 1.275).at(0).second), 192, 1e-6);
}

TEST(Layer, TimelinesOverrideItsOwnValuesAndAKeyIsReplaced) {
    Layer sheet;
    sheet.position = QPointF(66, 176);
    sheet.opacity = 0.5;
    sheet.animate(QStringLiteral("x"), slide());
    // The slide drives x alone; y keeps the layer's 176.
    EXPECT_EQ(sheet.stateAt(1.275).position, QPointF(192, 176));
    EXPECT_DOUBLE_EQ(sheet.stateAt(1.275).opacity, 0.5);

    sheet.animate(QStringLiteral("x"),
                  Timeline::repeating(1, Track::keyed(LayerKey::scaleY, {0, 1}, {1.0, 0.0})));
    EXPECT_EQ(sheet.animations.size(), 1u);
    // With no timings given the stretch is linear: a quarter of the way from 1 to 0 is 0.75.
    const LayerState s = sheet.stateAt(0.25);
    EXPECT_EQ(s.position, QPointF(66, 176)); // the slide is gone
    EXPECT_DOUBLE_EQ(s.scaleY, 0.75);
    EXPECT_DOUBLE_EQ(s.scaleX, 1);
}

} // namespace
