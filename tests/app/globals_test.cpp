/*
 * Checks that the shared values after init are no model, a window height of 720 and English texts.
 */
#include "app/Globals.h"
#include "foundation/Texts.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalsTest, InitSetsTheShellValues) {
    Globals::init();
    EXPECT_EQ(gModel, nullptr);
    EXPECT_EQ(gWindowH, 720);
    EXPECT_EQ(STR().value("sch.h1"), "Every hour");
}

} // namespace
