// The review list's marking: clicks with and without Shift and Ctrl, Ctrl+A, what an action on a
// row and Space apply to, and marks that follow the listed messages.
#include "ui/freespace/ReviewMarks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Keys = ReviewMarks::Keys;

const QStringList kListed{"a", "b", "c", "d", "e", "f"};
constexpr Keys kPlain{};
constexpr Keys kShift{true, false};
constexpr Keys kCtrl{false, true};
constexpr Keys kBoth{true, true};

QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

QString marks(const ReviewMarks& m) {
    return sorted(QStringList(m.marked().cbegin(), m.marked().cend())).join("");
}

TEST(ReviewMarks, ClicksMarkAndSelect) {
    struct Click {
        const char* path;
        Keys keys;
    };
    const struct {
        const char* what;
        std::vector<Click> clicks;
        const char* marked;
        const char* selected; // "" for none
        const char* anchor;
    } cases[] = {
        {"a plain click marks the row alone", {{"c", kPlain}}, "c", "c", "c"},
        {"a second plain click moves it", {{"c", kPlain}, {"e", kPlain}}, "e", "e", "e"},
        {"Shift without an anchor acts as a click", {{"d", kShift}}, "d", "d", "d"},
        {"Shift below the anchor", {{"b", kPlain}, {"e", kShift}}, "bcde", "e", "b"},
        {"Shift above the anchor", {{"e", kPlain}, {"b", kShift}}, "bcde", "b", "e"},
        {"a second Shift replaces the range",
         {{"c", kPlain}, {"f", kShift}, {"a", kShift}},
         "abc",
         "a",
         "c"},
        {"Ctrl adds a row", {{"b", kPlain}, {"d", kCtrl}}, "bd", "d", "d"},
        {"Ctrl on the only mark unmarks it, the selection stays",
         {{"b", kPlain}, {"b", kCtrl}},
         "",
         "b",
         "b"},
        {"Ctrl on a marked row keeps the selection",
         {{"b", kPlain}, {"d", kCtrl}, {"b", kCtrl}},
         "d",
         "d",
         "b"},
        {"Shift and Ctrl with an anchor mark the range",
         {{"a", kPlain}, {"c", kBoth}},
         "abc",
         "c",
         "a"},
        {"Shift and Ctrl without an anchor toggle", {{"c", kBoth}}, "c", "c", "c"},
        {"a click on a row not listed changes nothing",
         {{"b", kPlain}, {"zz", kPlain}},
         "b",
         "b",
         "b"},
    };
    for (const auto& c : cases) {
        ReviewMarks m;
        m.setListed(kListed);
        for (const Click& click : c.clicks)
            m.tap(click.path, click.keys);
        EXPECT_EQ(marks(m), c.marked) << c.what;
        EXPECT_EQ(m.selected().value_or(""), c.selected) << c.what;
        EXPECT_EQ(m.anchor().value_or(""), c.anchor) << c.what;
    }
}

TEST(ReviewMarks, HighlightFollowsTheMarksOrElseTheSelection) {
    ReviewMarks m;
    m.setListed(kListed);
    m.tap("b", kPlain);
    m.tap("d", kCtrl);
    EXPECT_TRUE(m.highlighted("b") && m.highlighted("d"));
    m.tap("d", kCtrl);
    m.tap("b", kCtrl);
    EXPECT_TRUE(m.marked().isEmpty());
    EXPECT_TRUE(m.highlighted("d")); // the selection, now that nothing is marked
    EXPECT_FALSE(m.highlighted("b"));
}

TEST(ReviewMarks, WhatAnActionAppliesTo) {
    ReviewMarks m;
    m.setListed(kListed);
    EXPECT_EQ(m.spaceTargets(), QStringList()); // nothing marked or selected
    m.tap("b", kPlain);
    EXPECT_EQ(m.targets("b"), QStringList{"b"}); // the only marked row
    EXPECT_EQ(m.spaceTargets(), QStringList{"b"});
    m.tap("d", kShift);
    EXPECT_EQ(sorted(m.targets("c")), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(m.targets("f"), QStringList{"f"}); // not marked: the row alone
    m.tap("b", kCtrl);
    m.tap("c", kCtrl);
    m.tap("d", kCtrl);
    EXPECT_EQ(m.spaceTargets(), QStringList{"d"}); // the selection
    m.markAll();
    EXPECT_EQ(sorted(m.spaceTargets()), kListed);
    EXPECT_EQ(m.selected(), "d"); // Ctrl+A selects nothing new
    EXPECT_EQ(m.targets("zz"), QStringList());
}

TEST(ReviewMarks, MarksFollowTheListedMessagesWhateverTheirNumber) {
    ReviewMarks m;
    m.setListed(kListed);
    m.tap("b", kPlain);
    m.tap("e", kShift); // b..e, selection e, anchor b
    // Another list of the same length: what left it is no longer marked or selected.
    m.setListed({"a", "c", "e", "x", "y", "z"});
    EXPECT_EQ(marks(m), "ce");
    EXPECT_EQ(m.selected(), "e");
    EXPECT_EQ(sorted(m.spaceTargets()), (QStringList{"c", "e"}));
    EXPECT_EQ(m.targets("d"), QStringList()); // hidden: no action reaches it
    m.setListed({"x", "y", "z", "w", "v", "u"});
    EXPECT_TRUE(m.marked().isEmpty());
    EXPECT_FALSE(m.selected());
    EXPECT_EQ(m.spaceTargets(), QStringList());
    // The anchor left the list: Shift acts as a plain click.
    m.tap("y", kShift);
    EXPECT_EQ(marks(m), "y");
    EXPECT_EQ(m.anchor(), "y");
}

} // namespace
