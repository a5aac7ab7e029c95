/*
 * Checks the function that hands each line of a file to a callback, with one limit for the file
 * and another for a line. The fixture gathers the lines, and each test looks at them together with
 * the returned status.
 */
#include "base/RegularFile.h"
#include "tests/support/TestHome.h"

#include <QFile>

#include <string>
#include <sys/stat.h>
#include <vector>

using testing_support::baseDir;
using testing_support::writeFile;
using Status = RegularFile::Contents::Status;

namespace {

class RegularFileLines : public HomeTest {
protected:
    std::string path = (baseDir() + "/lines").toStdString();
    std::vector<std::string> lines;
    // A limit of 0 means none: the file of several megabytes below is read with it. Lines are
    // cleared first so that a refused read shows as empty, and each is copied, as the view may not
    // outlast the callback.
    Status read(int64_t limit = 0, size_t maxLine = 1 << 20) {
        lines.clear();
        return RegularFile::forEachLine(path, limit, maxLine,
                                        [&](std::string_view l) { lines.emplace_back(l); });
    }
};

TEST_F(RegularFileLines, EveryLineWithOrWithoutItsEnd) {
    EXPECT_EQ(read(), Status::missing);
    writeFile(QString::fromStdString(path), "a\n\nb\r\nlast");
    EXPECT_EQ(read(), Status::ok);
    // Only the newline is cut off, so a carriage return stays in the line.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b\r", "last"}));
    writeFile(QString::fromStdString(path), "");
    EXPECT_EQ(read(), Status::ok);
    EXPECT_TRUE(lines.empty());
}

TEST_F(RegularFileLines, LinesAcrossBlocksAndOverlongLines) {
    // 700 KiB is under the default line cap of 1 MiB and must come whole. The 2 MiB line is
    // dropped, both in the middle and as an unfinished last line.
    const std::string longLine(700 * 1024, 'x'); // spans blocks
    const std::string tooLong(2 * 1024 * 1024, 'y');
    writeFile(
        QString::fromStdString(path),
        QByteArray::fromStdString("first\n" + longLine + "\n" + tooLong + "\nafter\n" + tooLong));
    EXPECT_EQ(read(), Status::ok);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", longLine, "after"}));
    EXPECT_EQ(read(1024), Status::unreadable); // larger than the limit: nothing read
    EXPECT_TRUE(lines.empty());
}

TEST_F(RegularFileLines, NeitherALinkNorAFifo) {
    writeFile(baseDir() + "/target", "secret\n");
    ASSERT_TRUE(QFile::link(baseDir() + "/target", QString::fromStdString(path)));
    EXPECT_EQ(read(), Status::unreadable);
    // The fifo takes the same path, and mkfifo() fails if the name exists.
    QFile::remove(QString::fromStdString(path));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A plain blocking open would hang here, as nothing ever writes to the fifo.
    EXPECT_EQ(read(), Status::unreadable);
    EXPECT_TRUE(lines.empty());
}

} // namespace
