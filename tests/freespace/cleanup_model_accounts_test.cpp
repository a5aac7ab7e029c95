/*
 * Checks the account rules that CleanupModel answers from plain maps: which accounts may lose
 * messages, which servers count as Gmail, and where a purge is allowed. The account types are
 * shared by the first and last test. Servers are a separate map under the same account names, so a
 * purge needs both to agree or the opt-in for other providers.
 */
#include "freespace/CleanupModel.h"

#include <gtest/gtest.h>

namespace {

using Map = CleanupModel::AccountMap;

// Includes an unnamed account and a type in capitals: types compare exactly, so "IMAP" is not
// "imap".
const Map kTypes{
    {"ana@gmail.com", "imap"}, {"work", "exchange"},        {"old", "pop"}, {"", "imap"},
    {"Loud", "IMAP"},          {"box@fastmail.com", "imap"}};

TEST(CleanupAccounts, OnlyNamedImapAccountsAndExchangeAccountsWhenAllowedMayLoseMessages) {
    EXPECT_EQ(CleanupModel::allowedAccounts(kTypes, false),
              (QSet<QString>{"ana@gmail.com", "box@fastmail.com"}));
    EXPECT_EQ(CleanupModel::allowedAccounts(kTypes, true),
              (QSet<QString>{"ana@gmail.com", "box@fastmail.com", "work"}));
    EXPECT_TRUE(CleanupModel::allowedAccounts({}, true).isEmpty());
}

TEST(CleanupAccounts, GmailHostsAreRecognisedWithCapitalsAndBlanksButNothingElse) {
    // Spaces, tabs and no-break spaces around the name are dropped, a newline is not. The whole
    // host must match, so a longer name beginning with imap.gmail.com fails.
    const QList<std::pair<const char*, bool>> cases{
        {"imap.gmail.com", true},
        {"imap.googlemail.com", true},
        {" IMAP.Gmail.COM", true},
        {"\timap.gmail.com\u00a0", true},
        {"imap.gmail.com\n", false},
        {"smtp.gmail.com", false},
        {"gmail.com", false},
        {"imap.gmail.com.evil.example", false},
        {"", false},
    };
    for (const auto& [server, gmail] : cases)
        EXPECT_EQ(CleanupModel::isGmailServer(QString::fromUtf8(server)), gmail) << server;
}

TEST(CleanupAccounts, PurgeIsForImapAccountsOnGmailOrWithTheOtherProvidersOptIn) {
    // "work" has a Gmail server but is an Exchange account, so even the opt-in does not allow it.
    const Map servers{{"ana@gmail.com", "imap.gmail.com"},
                      {"box@fastmail.com", "imap.fastmail.com"},
                      {"work", "imap.gmail.com"}};
    struct Case {
        const char* account;
        bool otherOn;
        bool allowed;
    };
    const QList<Case> cases{
        {"ana@gmail.com", false, true},
        {"ana@gmail.com", true, true},
        {"box@fastmail.com", false, false},
        {"box@fastmail.com", true, true},
        {"work", true, false},
        {"old", true, false},
        {"Loud", true, false},
        {"missing", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanupModel::purgeAllowed(kTypes, c.account, servers, c.otherOn), c.allowed)
            << c.account << " other " << c.otherOn;
    // An IMAP account whose server is unknown is not taken for Gmail.
    EXPECT_FALSE(CleanupModel::purgeAllowed(kTypes, "ana@gmail.com"));
    // Without a known type, neither a Gmail server nor the opt-in helps.
    EXPECT_FALSE(CleanupModel::purgeAllowed({}, "ana@gmail.com", servers, true));
}

} // namespace
