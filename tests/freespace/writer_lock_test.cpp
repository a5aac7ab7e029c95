/*
 * Checks that an export folder has at most one writer at a time, both within one process and
 * between two. A lock is taken by constructing the object and given up when it is destroyed or its
 * process ends, and held() tells whether it was obtained. The two-process test keeps parent and
 * child in step with a pair of pipes.
 */
#include "freespace/WriterLock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

using testing_support::baseDir;

namespace {

class WriterLockTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        QDir().mkpath(root);
    }
    QString root = baseDir() + "/Dovane-Export_2026-03-14_0930/";
};

TEST_F(WriterLockTest, OneRunAtATimePerExport) {
    {
        const Cleanup::WriterLock first(root);
        ASSERT_TRUE(first.held());
        EXPECT_TRUE(QFile::exists(root + ".dovane-delete.wal"));
        EXPECT_EQ(QFileInfo(root + ".dovane-delete.wal").size(), 0);
        // The second attempt comes from the same process and must still be refused. Classic fcntl
        // record locks would grant it, since they belong to the process as a whole.
        const Cleanup::WriterLock second(root);
        EXPECT_FALSE(second.held());
        const QString other = baseDir() + "/other/";
        QDir().mkpath(other);
        EXPECT_TRUE(Cleanup::WriterLock(other).held());
    }
    EXPECT_TRUE(Cleanup::WriterLock(root).held());
}

TEST_F(WriterLockTest, AnotherProcessHoldingItKeepsUsOut) {
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    // The child reports over ready and then blocks on done, so it still holds the lock while the
    // parent tries. It leaves through _exit, which skips the destructor, so its lock is released
    // only by the end of the process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const Cleanup::WriterLock lock(root);
        char c = lock.held() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_FALSE(Cleanup::WriterLock(root).held());
    ASSERT_EQ(::write(done[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // This has to follow waitpid, because before that the child may still be alive and holding the
    // lock.
    EXPECT_TRUE(Cleanup::WriterLock(root).held());
    for (int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
}

TEST_F(WriterLockTest, NoExportFolderNoLock) {
    EXPECT_FALSE(Cleanup::WriterLock(baseDir() + "/missing/").held());
}

} // namespace
