/*
 * Checks that keepWebSandbox clears the environment of settings that switch the web engine's
 * sandbox off, and that webViewsCanRun then depends on the user. allowWebTestsAsRoot is the
 * opposite path, for tests run as the superuser.
 */
#include "platform/WebSandbox.h"
#include "tests/support/EnvOverride.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(WebSandbox, TheProgramDropsEverySwitchThatWouldTurnItOff) {
    // Other flags stay, joined by single spaces. When none is left the variable is unset, not
    // empty, as the first case shows.
    const struct {
        std::optional<std::string> flags;
        std::optional<std::string> kept;
    } cases[] = {
        {"--no-sandbox", std::nullopt},
        {"--disable-gpu --no-sandbox --disable-seccomp-filter-sandbox", "--disable-gpu"},
        {"--disable-gpu  --lang=ro", "--disable-gpu --lang=ro"},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const EnvOverride disable("QTWEBENGINE_DISABLE_SANDBOX", "1");
        const EnvOverride flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        platform::keepWebSandbox();
        EXPECT_EQ(std::getenv("QTWEBENGINE_DISABLE_SANDBOX"), nullptr);
        const char* left = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
        EXPECT_EQ(left ? std::optional<std::string>(left) : std::nullopt, c.kept);
        // Kept on, a web view runs only where the engine accepts the sandbox.
        EXPECT_EQ(platform::webViewsCanRun(), ::geteuid() != 0);
    }
}

TEST(WebSandbox, TestsMayRunWebViewsAsTheSuperuser) {
    const EnvOverride disable("QTWEBENGINE_DISABLE_SANDBOX", std::nullopt);
    platform::allowWebTestsAsRoot();
    EXPECT_TRUE(platform::webViewsCanRun());
    // The variable is set for the superuser alone; other users can run web views with the sandbox
    // on.
    EXPECT_EQ(std::getenv("QTWEBENGINE_DISABLE_SANDBOX") != nullptr, ::geteuid() == 0);
}

} // namespace
