/*
 * Checks that platform::copyFile carries over bytes and modification time, and that it reports a
 * refusal by returning an errno value, with 0 for success. A refused FIFO or symbolic link must
 * leave nothing at the destination. platform::syncFileSystem reports errors in the same way.
 */
#include "platform/FileCopy.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

TEST(FileCopy, CopiesBytesAndModificationTime) {
    const QString from = baseDir() + "/copy-src", to = baseDir() + "/copy-dst";
    QByteArray data(5'000'000, 'x');
    // With a last byte unlike the rest, a copy that stops short or repeats an earlier block fails
    // the comparison.
    data[4'999'999] = 'y';
    writeFile(from, data);
    QFile f(from);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'600'000'000);
    // QFile changes times only on an open file. The stamp follows the content, since a later write
    // would set the time anew.
    f.setFileTime(when, QFileDevice::FileModificationTime);
    f.close();
    ASSERT_EQ(platform::copyFile(from, to), 0);
    EXPECT_EQ(readFile(to), data);
    EXPECT_EQ(QFileInfo(to).lastModified(), when);
}

TEST(FileCopy, NeverReplacesAndRefusesWhatIsNoFile) {
    const QString from = baseDir() + "/keep-src", to = baseDir() + "/keep-dst";
    writeFile(from, "new");
    writeFile(to, "already here");
    EXPECT_EQ(platform::copyFile(from, to), EEXIST);
    EXPECT_EQ(readFile(to), "already here");
    const QString fifo = baseDir() + "/a-fifo";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(platform::copyFile(fifo, baseDir() + "/fifo-copy"), EINVAL);
    EXPECT_FALSE(QFileInfo::exists(baseDir() + "/fifo-copy"));
    EXPECT_EQ(platform::copyFile(baseDir() + "/missing", baseDir() + "/m2"), ENOENT);
    // The link leads to a regular file that could be copied, so ELOOP shows that the link itself
    // is refused.
    const QString link = baseDir() + "/a-link";
    ASSERT_TRUE(QFile::link(from, link));
    EXPECT_EQ(platform::copyFile(link, baseDir() + "/link-copy"), ELOOP);
    EXPECT_FALSE(QFileInfo::exists(baseDir() + "/link-copy"));
}

TEST(FileCopy, SyncingAFileSystemNeedsAPathOnIt) {
    EXPECT_EQ(platform::syncFileSystem(baseDir()), 0);
    EXPECT_EQ(platform::syncFileSystem(baseDir() + "/missing"), ENOENT);
}
