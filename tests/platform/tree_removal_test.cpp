/*
 * Checks that TreeWalk::removeTree deletes whatever lies at a path, be it a folder with all its
 * contents, a single file, a link or nothing, and reports success for each. Links are removed as
 * entries, and their targets must survive. The trees are built on disk and looked at again
 * afterwards with present().
 */
#include "platform/TreeWalk.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

// exists() follows links and is false for a dangling one, so isSymLink() is needed to notice a
// link left behind.
bool present(const QString& path) {
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

// Folders wide enough that their files go several at a time, nested, beside a link and a FIFO:
// everything below goes, what a link points at stays.
TEST(TreeRemoval, RemovesWideNestedTreesWithoutFollowingLinks) {
    const QString root = baseDir() + "/tree";
    const QString outside = baseDir() + "/outside";
    writeFile(outside + "/keep.eml", "k");
    // Four folders of 120 files make 480, with b and c nested below a.
    for (const QString& folder : {QString("/a"), QString("/a/b"), QString("/a/b/c"), QString("/d")})
        for (int i = 0; i < 120; ++i)
            writeFile(root + folder + "/" + QString::number(i) + ".eml", "m");
    QDir().mkpath(root + "/empty/deeper");
    ASSERT_TRUE(QFile::link(outside, root + "/a/b/link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/d/fifo").constData(), 0600), 0);
    // A start value that is no errno shows whether removeTree wrote to it.
    int error = -1;
    // The trailing slash is deliberate: a folder path given that way has to work too.
    EXPECT_TRUE(TreeWalk::removeTree(root + "/", &error));
    EXPECT_EQ(error, -1) << "left alone on success";
    EXPECT_FALSE(present(root));
    EXPECT_TRUE(present(outside + "/keep.eml"));
}

TEST(TreeRemoval, AFileALinkOrNothingAtThePath) {
    const QString file = baseDir() + "/single.eml";
    const QString target = baseDir() + "/target";
    writeFile(file, "m");
    writeFile(target + "/keep", "k");
    const QString link = baseDir() + "/link";
    ASSERT_TRUE(QFile::link(target, link));
    // A path where nothing exists counts as removed, so repeating a removal is no failure.
    for (const QString& path : {file, link, baseDir() + "/never-there"}) {
        EXPECT_TRUE(TreeWalk::removeTree(path)) << path.toStdString();
        EXPECT_FALSE(present(path)) << path.toStdString();
    }
    EXPECT_TRUE(present(target + "/keep"));
}
