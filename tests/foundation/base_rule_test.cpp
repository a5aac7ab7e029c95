#include "foundation/Paths.h"
#include "mail/IndexPaths.h"
#include "platform/MailClientFacts.h"
#include "tests/support/TestHome.h"

#include <QFile>

#include <cstdlib>

// A binary of its own: the paths are fixed at their first use, which must come after the
// environment below is in place.
TEST(BaseRule, AnEmptyDovaneHomeMeansTheHomeFolderEverywhere) {
    const QString home = testing_support::baseDir() + "/home";
    ::setenv("HOME", QFile::encodeName(home).constData(), 1);
    ::setenv("DOVANE_HOME", "", 1);
    ::unsetenv("DOVANE_MAILBOX");
    const QString support = home + "/Library/Application Support/Dovane/";
    EXPECT_EQ(Paths::base(), home);
    EXPECT_EQ(Paths::support(), support);
    EXPECT_EQ(QString::fromStdString(MailIndex::indexFolder()), support + "index/");
    EXPECT_EQ(platform::MailClientFacts::defaultRoot(), home + "/Mailbox");
}
