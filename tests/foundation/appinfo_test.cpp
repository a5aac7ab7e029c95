/*
 * Pins small value rules through tables of input and expected result: how version text becomes
 * numbers and is ordered, how the status line shows the build, which URLs are accepted, and when
 * two update records are equal. Versions come from outside text, so odd input must yield some
 * number or none instead of failing.
 */
#include "foundation/AppInfo.h"
#include "foundation/UpdateInfo.h"
#include "foundation/VersionCompare.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(VersionCompare, Parts) {
    // Empty pieces between dots vanish, so "3..4" gives {3, 4}, while a piece without a usable
    // number stays as 0. Other characters within a piece are dropped and its digits joined: "1b2"
    // becomes 12.
    const struct {
        const char* version;
        QList<qint64> parts;
    } cases[] = {
        {"3.4.1", {3, 4, 1}},
        {"3.4.1b2", {3, 4, 12}},
        {"3.beta", {3, 0}},
        {"3..4", {3, 4}},
        {".3.", {3}},
        {"", {}},
        {"3.\u0664", {3, 0}},               // a numeric character that is not an ASCII digit
        {"99999999999999999999.1", {0, 1}}, // overflow
        {"9223372036854775807", {9223372036854775807LL}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionCompare::parts(QString::fromUtf8(c.version)), c.parts) << c.version;
}

TEST(VersionCompare, Newer) {
    // Missing parts count as 0, so 3.4 and 3.4.0 are equal and neither is newer. Parts compare as
    // numbers: 10 beats 9, which text order would reverse.
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        {"3.4.10", "3.4.9", true}, {"3.4.9", "3.4.10", false}, {"3.4", "3.4.0", false},
        {"3.4.0", "3.4", false},   {"3.4.1", "3.4.1", false},  {"3.5", "3.4.9", true},
        {"3.4.0.1", "3.4", true},  {"4", "3.99.99", true},     {"", "0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionCompare::newer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST(AppInfo, VersionLine) {
    EXPECT_EQ(AppInfo::version, "3.4.1");
    // An empty build and "?" both mean unknown, and the line then shows the version alone.
    EXPECT_EQ(AppInfo::statusTextFor(""), "3.4.1");
    EXPECT_EQ(AppInfo::statusTextFor("?"), "3.4.1");
    EXPECT_EQ(AppInfo::statusTextFor("212"), QString::fromUtf8("3.4.1 · build 212"));
    EXPECT_FALSE(AppInfo::build().isEmpty());
    // The build always has a number: the commit count, else the build date.
    EXPECT_NE(AppInfo::build(), "?");
    EXPECT_TRUE(QRegularExpression("^[0-9]+$").match(AppInfo::build()).hasMatch())
        << AppInfo::build().toStdString();
    EXPECT_EQ(AppInfo::statusText(), AppInfo::statusTextFor(AppInfo::build()));
}

TEST(AppInfo, TrustedUrl) {
    // value(0) gives an empty string when the list is empty; the assertion stops the test before
    // it builds URLs without a host.
    const QString host = AppInfo::trustedHosts().value(0);
    ASSERT_FALSE(host.isEmpty());
    // Only https passes, with the host itself or a subdomain of it, in any letter case. The match
    // must start at a dot or at the beginning of the host and run to its end, so a longer name
    // that merely contains the host is refused.
    const struct {
        QString url;
        bool trusted;
    } cases[] = {
        {"https://" + host + "/notes", true},
        {"https://dl." + host + "/x.zip", true},
        {"https://A.B." + host.toUpper() + "/", true},
        {"http://" + host + "/notes", false},
        {"ftp://" + host + "/", false},
        {host + "/notes", false},
        {"https://evil" + host + "/", false},
        {"https://" + host + ".evil.example/", false},
        {"https:///path", false},
        {"https://exa mple/", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> url = AppInfo::trustedURL(c.url);
        EXPECT_EQ(url.has_value(), c.trusted) << c.url.toStdString();
        if (url) {
            // Compared as QUrl because parsing puts the host in lower case.
            EXPECT_EQ(*url, QUrl(c.url));
        }
    }
    EXPECT_TRUE(AppInfo::trustedURL(AppInfo::siteURL()).has_value());
}

TEST(UpdateInfo, EqualWhenAllFieldsAre) {
    const UpdateInfo a{"3.5.0", "https://x/d", "https://x/n"};
    EXPECT_EQ(a, (UpdateInfo{"3.5.0", "https://x/d", "https://x/n"}));
    EXPECT_NE(a, (UpdateInfo{"3.5.0", "https://x/d", ""}));
    EXPECT_NE(a, (UpdateInfo{"3.5.1", "https://x/d", "https://x/n"}));
}

} // namespace
