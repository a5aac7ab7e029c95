/*
 * Checks, over made-up environments and arguments, when the program refuses to start for want of a
 * display and which line it then gives.
 */
#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

namespace {

// An empty DISPLAY counts as missing. Naming xcb, alone or in a list, still needs a display, while
// offscreen and vnc do not, whether named by the variable or by -platform.
TEST(DisplayCheck, OnlyAPlatformThatNeedsAMissingDisplayStopsTheStart) {
    const QByteArray line = "no display: set DISPLAY or WAYLAND_DISPLAY\n";
    const struct {
        QStringList environment; // NAME=VALUE
        QStringList arguments;
        bool refused;
    } cases[] = {
        {{}, {}, true},
        {{"DISPLAY="}, {}, true},
        {{"DISPLAY=:0"}, {}, false},
        {{"WAYLAND_DISPLAY=wayland-0"}, {}, false},
        {{"QT_QPA_PLATFORM=xcb"}, {}, true},
        {{"QT_QPA_PLATFORM=wayland;xcb"}, {}, true},
        {{"QT_QPA_PLATFORM=xcb", "DISPLAY=:1"}, {}, false},
        {{"QT_QPA_PLATFORM=offscreen"}, {}, false},
        {{"QT_QPA_PLATFORM=vnc"}, {}, false},
        {{}, {"dovane", "-platform", "offscreen"}, false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        // Splits at the first "=" only, so a value may hold further ones.
        for (const QString& entry : c.environment)
            environment.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        const auto got = DisplayCheck::missing(environment, c.arguments);
        EXPECT_EQ(got.has_value(), c.refused) << c.environment.join(' ').toStdString();
        if (got) EXPECT_EQ(*got, line);
    }
}

} // namespace
