/*
 * Checks where the program's base folder comes from: DOVANE_HOME if it holds text, then HOME, then
 * the password database. The choice between a value and its fallback is tested on plain strings
 * first, then the whole chain through overridden environment variables.
 */
#include "base/BaseFolder.h"
#include "tests/support/EnvOverride.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// Gives an empty string when the user has no entry or no folder in it.
std::string passwordHome() {
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

TEST(BaseFolder, ChooseTakesOnlyANonEmptyValue) {
    EXPECT_EQ(BaseFolder::choose("/x/y", "/home/u"), "/x/y");
    EXPECT_EQ(BaseFolder::choose("/x/y/", "/home/u"), "/x/y/"); // used unchanged
    EXPECT_EQ(BaseFolder::choose("", "/home/u"), "/home/u");
    EXPECT_EQ(BaseFolder::choose(std::nullopt, "/home/u"), "/home/u");
}

TEST(BaseFolder, FollowsTheEnvironmentAtEachCall) {
    // An empty variable counts the same as an unset one at both steps.
    const struct {
        std::optional<std::string> dovaneHome;
        std::optional<std::string> home;
        std::string expected; // "<pw>": the password database's home folder
    } cases[] = {
        {"/srv/dovane", "/home/someone", "/srv/dovane"},
        {"", "/home/someone", "/home/someone"},
        {std::nullopt, "/home/someone", "/home/someone"},
        {std::nullopt, "", "<pw>"},
        {"", std::nullopt, "<pw>"},
    };
    for (const auto& c : cases) {
        // Both overrides live for one pass, and path() must see the new values each time, so a
        // result kept from an earlier call would fail.
        EnvOverride dovaneHome("DOVANE_HOME", c.dovaneHome);
        EnvOverride home("HOME", c.home);
        // The real folder depends on who runs the test, so it is looked up here.
        const std::string expected = c.expected == "<pw>" ? passwordHome() : c.expected;
        EXPECT_EQ(BaseFolder::path(), expected)
            << c.dovaneHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}

TEST(BaseFolder, HomeIgnoresDovaneHome) {
    EnvOverride dovaneHome("DOVANE_HOME", "/srv/dovane");
    EnvOverride home("HOME", "/home/someone");
    EXPECT_EQ(BaseFolder::home(), "/home/someone");
}

} // namespace
