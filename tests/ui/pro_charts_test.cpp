// The pro charts' rules: the top-five slices with "Other", the arcs with their gaps, the donut's
// hit test and the bar heights.
#include "ui/pro/ProPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

QList<DonutSlice> keyedSlices(const QList<std::pair<QString, double>>& items, int max = 5) {
    QList<ProPalette::Keyed> keyed;
    for (const auto& [name, value] : items)
        keyed.append({name, value, name});
    return ProPalette::slices(keyed, "Other", max);
}

// A point at `distance` from the donut's centre, `degrees` clockwise from 12 o'clock.
QPointF at(double distance, double degrees, double size = 96) {
    const double a = degrees * std::numbers::pi / 180;
    return {size / 2 + distance * std::sin(a), size / 2 - distance * std::cos(a)};
}

} // namespace

TEST(ProPalette, KeepsPositiveValuesLargestFirstInPaletteOrder) {
    const auto slices = keyedSlices({{"a", 3}, {"b", 0}, {"c", 7}, {"d", -1}, {"e", 7}});
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[0], (DonutSlice{0, "c", 7, 0x4C5BD4, QString("c")}));
    EXPECT_EQ(slices[1], (DonutSlice{1, "e", 7, 0x3DA5E0, QString("e")}));
    EXPECT_EQ(slices[2], (DonutSlice{2, "a", 3, 0x9356D6, QString("a")}));
}

TEST(ProPalette, FoldsAllButTheFiveLargestIntoOtherWithoutKey) {
    const auto slices =
        keyedSlices({{"a", 10}, {"b", 9}, {"c", 8}, {"d", 7}, {"e", 6}, {"f", 2}, {"g", 1}});
    ASSERT_EQ(slices.size(), 6);
    EXPECT_EQ(slices[4].color, 0x64748Bu);
    EXPECT_EQ(slices[5], (DonutSlice{5, "Other", 3, ProPalette::other, std::nullopt}));
    EXPECT_TRUE(keyedSlices({{"a", 0}, {"b", 0}}).isEmpty());
    // The "Other" slice takes the id given as the maximum.
    const auto two = keyedSlices({{"a", 3}, {"b", 2}, {"c", 1}}, 2);
    ASSERT_EQ(two.size(), 3);
    EXPECT_EQ(two[2].id, 2);
    EXPECT_EQ(two[2].value, 1);
    // Unkeyed input gives slices that cannot be clicked.
    const auto plain = ProPalette::slices(QList<std::pair<QString, double>>{{"x", 1}}, "Other");
    ASSERT_EQ(plain.size(), 1);
    EXPECT_FALSE(plain[0].key);
}

TEST(DonutGeometry, ArcsLeaveGapsExceptForOneSlice) {
    const auto arcs = DonutGeometry::arcs({3, 1});
    ASSERT_EQ(arcs.size(), 2);
    EXPECT_DOUBLE_EQ(arcs[0].first, 0);
    EXPECT_DOUBLE_EQ(arcs[0].second, 0.75 - 0.006);
    EXPECT_DOUBLE_EQ(arcs[1].first, 0.75);
    EXPECT_DOUBLE_EQ(arcs[1].second, 1 - 0.006);
    const auto one = DonutGeometry::arcs({5});
    EXPECT_DOUBLE_EQ(one[0].first, 0);
    EXPECT_DOUBLE_EQ(one[0].second, 1);
    // A sliver shorter than the gap ends where it starts.
    const auto tiny = DonutGeometry::arcs({1000, 1});
    EXPECT_DOUBLE_EQ(tiny[1].second, tiny[1].first);
    // Values summing to less than 1 cover only their share of a turn.
    const auto small = DonutGeometry::arcs({0.2, 0.3});
    EXPECT_DOUBLE_EQ(small[1].second, 0.5 - 0.006);
}

TEST(DonutGeometry, HitTestOnTheRingOnly) {
    const QList<double> values{1, 1};
    struct Case {
        double distance;
        double degrees;
        std::optional<int> slice;
    } cases[] = {
        {30, 90, 0},            // inside the drawn ring's inner edge, still on the donut
        {23, 90, 0},            // the inner limit
        {52, 90, 0},            // the outer limit
        {20, 90, std::nullopt}, // the hole
        {53, 90, std::nullopt}, // outside
        {41, 0.5, 0},           // just right of 12 o'clock: the first slice
        {41, 359.5, 1},         // just left of it: the last
        {41, 181, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DonutGeometry::sliceAt(values, 96, 14, at(c.distance, c.degrees)), c.slice)
            << c.distance << " at " << c.degrees;
    EXPECT_EQ(DonutGeometry::sliceAt({}, 96, 14, at(41, 90)), std::nullopt);
    // The empty half of values summing to less than 1 belongs to the last slice.
    EXPECT_EQ(DonutGeometry::sliceAt({0.2, 0.3}, 96, 14, at(41, 270)), 1);
    EXPECT_EQ(DonutGeometry::sliceAt({0.2, 0.3}, 96, 14, at(41, 30)), 0);
}

TEST(BarGeometry, ScalesToTheLargestWithStubsForZero) {
    struct Case {
        QList<int> values;
        QList<double> heights;
    } cases[] = {
        {{10, 5}, {78, 39}},
        {{0, 0, 1}, {3, 3, 78}},
        {{1, 2}, {39, 78}},
        {{100, 1}, {78, 3}},
    };
    for (const Case& c : cases) {
        const int scale = BarGeometry::scaleOf(c.values);
        QList<double> heights;
        for (int v : c.values)
            heights.append(BarGeometry::heightOf(v, scale));
        EXPECT_EQ(heights, c.heights);
    }
    EXPECT_EQ(BarGeometry::scaleOf({}), 1);
}
