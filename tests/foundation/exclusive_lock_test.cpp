/*
 * Takes a file lock several times within one process and checks the three answers it gives: held,
 * busy and created. The lock lasts as long as its object, so the inner scope decides when the file
 * is free again.
 */
#include "foundation/ExclusiveLock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using testing_support::baseDir;
using testing_support::writeFile;

namespace {

class ExclusiveLockTest : public HomeTest {};

TEST_F(ExclusiveLockTest, HeldBusyOrUnavailable) {
    const QString file = baseDir() + "/lock";
    {
        const ExclusiveLock first(file);
        EXPECT_TRUE(first.held());
        EXPECT_TRUE(first.created());
        // The same process competes with itself here, so the lock must tell two objects apart, not
        // just two processes.
        const ExclusiveLock second(file);
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.busy());
        EXPECT_FALSE(second.created());
    }
    // The scope has ended and the lock is free, but its file stays on disk, hence held without
    // created.
    const ExclusiveLock again(file);
    EXPECT_TRUE(again.held());
    EXPECT_FALSE(again.created());

    // A file that cannot be made, a link or a FIFO: not held, and not busy either.
    const ExclusiveLock noFolder(baseDir() + "/missing/lock");
    EXPECT_FALSE(noFolder.held() || noFolder.busy());
    writeFile(baseDir() + "/target", "");
    ASSERT_TRUE(QFile::link(baseDir() + "/target", baseDir() + "/link"));
    const ExclusiveLock link(baseDir() + "/link");
    EXPECT_FALSE(link.held() || link.busy());
    ASSERT_EQ(::mkfifo(QFile::encodeName(baseDir() + "/fifo").constData(), 0600), 0);
    const ExclusiveLock fifo(baseDir() + "/fifo");
    EXPECT_FALSE(fifo.held() || fifo.busy());
}

} // namespace
