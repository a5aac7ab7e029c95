/*
 * Checks TreeWalk::find, which hands each entry's relative path and kind to a predicate and
 * returns the first path accepted, or nothing. One tree on disk serves the whole test, with decoys
 * whose names end in ".eml" but which are not regular files.
 */
#include "platform/TreeWalk.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::baseDir;
using testing_support::writeFile;

// Looking for the first entry that matches: deep and hidden entries are found, a link is seen but
// never entered, and the walk ends at the first match.
TEST(TreeFind, FindsTheFirstMatchWithoutFollowingLinks) {
    const QString root = baseDir() + "/find";
    const QString outside = baseDir() + "/find-outside";
    writeFile(outside + "/behind-link.eml", "m");
    writeFile(root + "/a/.hidden/deep.eml", "m");
    for (int i = 0; i < 50; ++i)
        writeFile(root + "/b/" + QString::number(i) + ".txt", "t");
    ASSERT_TRUE(QFile::link(outside, root + "/linked"));
    ASSERT_TRUE(QFile::link(outside + "/behind-link.eml", root + "/b/link.eml"));
    // Its name would match, so only the kind keeps the FIFO out of the result.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/b/fifo.eml").constData(), 0600), 0);

    const auto eml = [](const QString& rel, TreeWalk::Kind kind) {
        return kind == TreeWalk::Kind::file && rel.endsWith(".eml");
    };
    EXPECT_EQ(TreeWalk::find(root, eml), "a/.hidden/deep.eml");
    // With the one real match gone, the links and the FIFO are all that end in ".eml", and none
    // may be returned.
    ASSERT_TRUE(QFile::remove(root + "/a/.hidden/deep.eml"));
    EXPECT_EQ(TreeWalk::find(root, eml), std::nullopt);

    // A predicate that keeps returning false forces a full walk, which makes find usable for
    // collecting entries.
    QStringList links;
    TreeWalk::find(root, [&](const QString& rel, TreeWalk::Kind kind) {
        if (kind == TreeWalk::Kind::link) links.append(rel);
        return false;
    });
    // Directory order is not fixed, so the list is sorted before it is compared.
    links.sort();
    EXPECT_EQ(links, (QStringList{"b/link.eml", "linked"}));

    int asked = 0;
    const auto first = TreeWalk::find(root, [&](const QString&, TreeWalk::Kind) {
        ++asked;
        return true;
    });
    EXPECT_TRUE(first.has_value());
    EXPECT_EQ(asked, 1);

    EXPECT_EQ(TreeWalk::find(baseDir() + "/never-there", eml), std::nullopt);
    writeFile(baseDir() + "/plain.eml", "m");
    EXPECT_EQ(TreeWalk::find(baseDir() + "/plain.eml", eml), std::nullopt);
}
