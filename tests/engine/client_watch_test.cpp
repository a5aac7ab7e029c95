/*
 * Drives the mail client watch and the automation permission check through a double of the running
 * applications, so no real client is needed. The double launches and quits applications by
 * identifier and supplies the status number that the permission query returns.
 */
#include "engine/AutomationAccess.h"
#include "engine/OutlookWatch.h"
#include "platform/RunningAppsDouble.h"

#include <gtest/gtest.h>

namespace {

using platform::mailClientId;

TEST(OutlookWatch, CallsBackOncePerExitOfTheMailClientOnly) {
    platform::RunningAppsDouble apps;
    int quits = 0;
    {
        OutlookWatch watch([&] { ++quits; });
        apps.launch(QStringLiteral("org.example.editor"));
        apps.quit(QStringLiteral("org.example.editor"));
        // An identifier that merely begins with the client's own must not count, so the comparison
        // has to be exact.
        apps.quit(QStringLiteral("com.microsoft.Outlook.helper"));
        EXPECT_EQ(quits, 0);
        apps.launch(mailClientId);
        apps.quit(mailClientId);
        EXPECT_EQ(quits, 1);
        // Two instances end with one quit call and each is reported, so the count goes from 1 to
        // 3.
        apps.launch(mailClientId);
        apps.launch(mailClientId);
        apps.quit(mailClientId);
        EXPECT_EQ(quits, 3);
    }
    apps.launch(mailClientId);
    apps.quit(mailClientId); // the watch is gone
    EXPECT_EQ(quits, 3);
}

TEST(AutomationAccess, MapsThePermissionQuery) {
    // Whether the client runs is decided first: with it closed, the statuses 0 and -1743 both give
    // outlookClosed. With it running, a status without a meaning of its own gives unknown.
    const struct {
        bool running;
        int status;
        AutomationAccess expected;
    } cases[] = {
        {true, 0, AutomationAccess::allowed},
        {true, -1743, AutomationAccess::denied},
        {true, -1744, AutomationAccess::notAsked},
        {true, -600, AutomationAccess::unknown}, // the client went away between two steps
        {true, -1708, AutomationAccess::unknown},
        {false, 0, AutomationAccess::outlookClosed},
        {false, -1743, AutomationAccess::outlookClosed},
    };
    for (const auto& c : cases) {
        platform::RunningAppsDouble apps;
        if (c.running) apps.launch(mailClientId);
        apps.setAutomationStatus(c.status);
        EXPECT_EQ(Automation::check(), c.expected) << c.status << " running " << c.running;
    }
    EXPECT_EQ(Automation::outlookID(), "com.microsoft.Outlook");
}

TEST(AutomationAccess, StoredTextBothWays) {
    for (const auto a :
         {AutomationAccess::allowed, AutomationAccess::denied, AutomationAccess::notAsked,
          AutomationAccess::outlookClosed, AutomationAccess::unknown})
        EXPECT_EQ(Automation::fromText(Automation::text(a)), a);
    EXPECT_EQ(Automation::text(AutomationAccess::notAsked), "notAsked");
    // Matching is case sensitive, and unrecognised text becomes unknown, so a damaged stored value
    // can never read as a permission.
    EXPECT_EQ(Automation::fromText("Allowed"), AutomationAccess::unknown);
}

} // namespace
