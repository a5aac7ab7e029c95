/*
 * Checks the two filters for text that may hold personal data. scrub replaces mail addresses,
 * certain paths and the user's names with fixed markers, and token lets through short plain
 * identifiers or gives an empty text. The names come from the account seam, so a FakeUser has to
 * be built before scrub runs and stay alive until it returns. Most scrub cases sit in one
 * parameter table; the tests after it cover the limits on names.
 */
#include "foundation/Privacy.h"
#include "platform/UserAccount.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the account the tests run as.
class FakeUser final : public platform::UserAccount {
public:
    // The identity is filled before the seam is given this object, so it is complete from the
    // first lookup. The seam gets its address, so the object has to stay in place while it is set.
    FakeUser(QString login, QString full) : id_{std::move(login), std::move(full)} {
        platform::UserAccountSeam::set(this);
    }
    // Sets the seam to null, not to an earlier fake, so after this no fake is set even if another
    // one is still in scope.
    ~FakeUser() override { platform::UserAccountSeam::set(nullptr); }
    platform::UserIdentity identity() const override { return id_; }

private:
    platform::UserIdentity id_;
};

struct ScrubCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    const char* in;
    const char* out;
};

class Scrub : public ::testing::TestWithParam<ScrubCase> {};

TEST_P(Scrub, ReplacesPersonalData) {
    FakeUser user("ionpop", "Ion Popescu");
    EXPECT_EQ(Privacy::scrub(QString::fromUtf8(GetParam().in)).toStdString(), GetParam().out);
}

// A path is cut from its start to the end of its line, blanks included, and the next line stays.
// Its prefix has to end at a word boundary, so "/Usersland" and "/Usersé" remain. An address
// inside a path goes with the path and leaves no marker of its own. Names match in either case and
// inside words: "xIonPopy" becomes "x[nume omis]y".
INSTANTIATE_TEST_SUITE_P(
    Cases, Scrub,
    ::testing::Values(
        ScrubCase{"mailBetweenWords", "scrie la ana.m+x@mail.example.ro azi",
                  "scrie la [e-mail omis] azi"},
        ScrubCase{"tildePathToLineEnd", "deschis ~/Documents/a b c", "deschis [cale omisă]"},
        ScrubCase{"usersPathCutsItsLine", "fișier /Users/x/Desktop/f.txt și altele\nrândul 2",
                  "fișier [cale omisă]\nrândul 2"},
        ScrubCase{"volumesAtTheEnd", "pe /Volumes", "pe [cale omisă]"},
        ScrubCase{"usrIsNotPersonal", "din /usr/lib/x", "din /usr/lib/x"},
        ScrubCase{"usersFollowedByLetters", "/Usersland/x", "/Usersland/x"},
        ScrubCase{"usersFollowedByAccentedLetter", "/Usersé/x", "/Usersé/x"},
        ScrubCase{"mailInsidePathSwallowed", "/tmp/ana@x.ro/f", "[cale omisă]"},
        ScrubCase{"linuxMedia", "copie pe /media/ion/USB/x", "copie pe [cale omisă]"},
        ScrubCase{"linuxRunMedia", "copie pe /run/media/ion/USB", "copie pe [cale omisă]"},
        ScrubCase{"linuxMnt", "la /mnt/disc", "la [cale omisă]"},
        ScrubCase{"linuxSrv", "la /srv/share", "la [cale omisă]"},
        ScrubCase{"linuxRoot", "în /root/Dovane-Export_x", "în [cale omisă]"},
        ScrubCase{"linuxOpt", "din /opt/dovane/bin", "din [cale omisă]"},
        ScrubCase{"optionsIsNotOpt", "cu /options/x", "cu /options/x"},
        ScrubCase{"runAloneIsNot", "la /run/user/1000", "la /run/user/1000"},
        ScrubCase{"homeLinux", "la /home/ion/x", "la [cale omisă]"},
        ScrubCase{"loginAnyCaseInsideWords", "IONPOP și xIonPopy", "[nume omis] și x[nume omis]y"},
        ScrubCase{"fullName", "de la ion popescu", "de la [nume omis]"},
        ScrubCase{"severalLines", "a /var/x\nb ana@x.ro\nc", "a [cale omisă]\nb [e-mail omis]\nc"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names of three and two letters are left alone; the next test shows that four are enough for a
// replacement.
TEST(Privacy, ShortNamesStay) {
    FakeUser user("ion", "Al");
    EXPECT_EQ(Privacy::scrub("ion și Al"), "ion și Al");
}

TEST(Privacy, NameLengthCountsWhatTheUserSees) {
    // Four letters with combining accents: more than four code units, still four characters.
    FakeUser user(QString::fromUtf8("s\u0326te\u0301f"), QString());
    EXPECT_EQ(Privacy::scrub(QString::fromUtf8("x s\u0326te\u0301f")), "x [nume omis]");
    // Without the f there are five code units but three visible characters, so the name stays.
    // Counting code units would have replaced it.
    FakeUser shortUser(QString::fromUtf8("s\u0326te\u0301"), QString());
    EXPECT_EQ(Privacy::scrub(QString::fromUtf8("s\u0326te\u0301")),
              QString::fromUtf8("s\u0326te\u0301"));
}

TEST(Privacy, EmptyNamesChangeNothing) {
    // An empty search text matches at every position, so an empty name has to be passed over.
    FakeUser user("", "");
    EXPECT_EQ(Privacy::scrub("text simplu"), "text simplu");
}

// Blanks at the ends are trimmed, then the rest must be 1 to 24 Latin letters, digits, hyphens or
// underscores. One wrong character or a 25th refuses the whole text; it is not shortened or
// repaired.
TEST(Privacy, TokenTable) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"crash", "crash"},
        {"  row-error_2 \n", "row-error_2"},
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"}, // 24
        {"abcdefghijklmnopqrstuvwxy", ""},                        // 25
        {"a.b", ""},
        {"a b", ""},
        {"a/b", ""},
        {"ș", ""},
        {"\u0661", ""}, // a non-Latin digit
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Privacy::token(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

} // namespace
