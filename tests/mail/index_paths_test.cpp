/*
 * Checks how an export's root folder leads to the path of its index file. The root is first
 * brought to one canonical spelling, that spelling is hashed, and the digest names a file in the
 * index folder. The tests follow the same path: spellings alone, then the digest, then the
 * environment variables that choose the base folder. Two spellings of one root must meet at one
 * index, while roots that really differ must not.
 */
#include "mail/IndexPaths.h"
#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"
#include "tests/support/EnvOverride.h"

#include <QCryptographicHash>

#include <cstdlib>
#include <optional>
#include <regex>

namespace {

struct RootCase {
    const char* given;
    const char* canonical;
};

TEST(IndexCanonicalRoot, StandardisesNormalisesAndDropsTrailingSlashes) {
    // A parent step removes the name before it, so "/a/x/../b" gives "/a/b". At "/" there is
    // nothing to remove, and "../up" keeps its step because no name precedes it. Relative roots
    // stay relative.
    const RootCase cases[] = {
        {"/", "/"},
        {"//", "/"},
        {"/a/b", "/a/b"},
        {"/a/b/", "/a/b"},
        {"/a/b///", "/a/b"},
        {"/a//b/./c", "/a/b/c"},
        {"/a/x/../b", "/a/b"},
        {"/..", "/"},
        {"/Exports/Cafe\xCC\x81", "/Exports/Caf\xC3\xA9"}, // decomposed accent composed
        {"/Exports/Caf\xC3\xA9/", "/Exports/Caf\xC3\xA9"},
        {"rel/dir/", "rel/dir"},
        {"../up", "../up"},
    };
    for (const RootCase& c : cases)
        EXPECT_EQ(MailIndex::canonicalRoot(c.given), c.canonical) << c.given;
}

TEST(IndexCanonicalRoot, ExpandsTheHomeTilde) {
    const char* home = std::getenv("HOME");
    // Building a std::string from a null pointer is undefined, so the test has to stop here.
    ASSERT_NE(home, nullptr);
    // Both sides are canonicalised, so a home folder with an unusual spelling still compares
    // equal.
    EXPECT_EQ(MailIndex::canonicalRoot("~/Exports/"),
              MailIndex::canonicalRoot(std::string(home) + "/Exports"));
}

TEST(IndexCanonicalRoot, DiskPathKeepsTheNameAsWritten) {
    // Only the key is normalised; the folder is reached by the bytes it has on disk.
    EXPECT_EQ(MailIndex::standardizedRoot("/x/Cafe\xCC\x81//"), "/x/Cafe\xCC\x81");
}

TEST(IndexPath, IsTheDigestOfTheCanonicalRootUnderTheIndexFolder) {
    // Already canonical, so its raw bytes can be hashed below for the expected name.
    const std::string root = "/Volumes/Backup/Dovane-Export_2024-01-02_1030";
    const std::string idx = MailIndex::indexPath(root);
    const std::string folder = index_testing::base() + "/Library/Application Support/Dovane/index/";
    // Fatal on failure, because the substr below relies on this prefix being there.
    ASSERT_TRUE(idx.starts_with(folder)) << idx;
    const std::string name = idx.substr(folder.size());
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9a-f]{64}\\.sqlite"))) << name;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(root), QCryptographicHash::Sha256)
            .toHex();
    EXPECT_EQ(name, digest.toStdString() + ".sqlite");

    for (const std::string& same :
         {root + "/", root + "///",
          std::string("/Volumes//Backup/./") + "Dovane-Export_2024-01-02_1030"})
        EXPECT_EQ(MailIndex::indexPath(same), idx) << same;
    EXPECT_EQ(MailIndex::indexPath("/e/Cafe\xCC\x81"), MailIndex::indexPath("/e/Caf\xC3\xA9/"));
    // Composing accents does not strip them: the plain "e" is another folder and gets another
    // index.
    EXPECT_NE(MailIndex::indexPath("/e/Cafe"), MailIndex::indexPath("/e/Caf\xC3\xA9"));
}

TEST(IndexPath, BaseFolderRule) {
    // Stays in force across all the blocks, so the fallback has a known value.
    EnvOverride home("HOME", "/home/someone");
    {
        EnvOverride set("DOVANE_HOME", "/tmp/elsewhere");
        EXPECT_EQ(MailIndex::indexFolder(),
                  "/tmp/elsewhere/Library/Application Support/Dovane/index/");
        EXPECT_TRUE(MailIndex::indexPath("/x").starts_with(
            "/tmp/elsewhere/Library/Application Support/Dovane/index/"));
    }
    {
        // Used unchanged: no separator added or removed.
        EnvOverride set("DOVANE_HOME", "/tmp/elsewhere/");
        EXPECT_TRUE(MailIndex::indexPath("/x").starts_with("/tmp/elsewhere//Library/"));
    }
    {
        // An empty value counts as unset and falls back to HOME.
        EnvOverride empty("DOVANE_HOME", "");
        EXPECT_EQ(MailIndex::indexFolder(),
                  "/home/someone/Library/Application Support/Dovane/index/");
    }
    {
        EnvOverride unset("DOVANE_HOME", std::nullopt);
        EXPECT_EQ(MailIndex::indexFolder(),
                  "/home/someone/Library/Application Support/Dovane/index/");
    }
}

} // namespace
