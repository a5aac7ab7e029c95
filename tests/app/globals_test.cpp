#include "app/Globals.h"
#include "foundation/Texts.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalsTest, InitSetsTheShellValues) {
    Globals::init();
    ASSERT_EQ(brandGradient.stops.size(), 2);
    for (const AppearanceColor& stop : brandGradient.stops) {
        EXPECT_EQ(stop.light, QColor(39, 103, 204));
        EXPECT_EQ(stop.dark, QColor(245, 165, 36));
    }
    EXPECT_EQ(brandGradient.from, Qt::TopEdge);
    EXPECT_EQ(brandGradient.to, Qt::BottomEdge);
    EXPECT_EQ(okGreen, QColor(30, 158, 90));
    EXPECT_EQ(gModel, nullptr);
    EXPECT_EQ(gWindowH, 720);
    EXPECT_EQ(navWidth, 150);
    EXPECT_EQ(STR().value("sch.h1"), "Every hour");
}

} // namespace
