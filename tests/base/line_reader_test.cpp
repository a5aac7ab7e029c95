/*
 * Checks reading a file line by line through a reader that has a cap on line length and can start
 * from an offset or fetch a line again by its place. Most tests go through one helper that
 * collects the lines and reads each a second time by its offset. The files range from empty to
 * several buffers long, and the last test uses a kernel file whose stated size is 0.
 */
#include "base/RegularFile.h"
#include "tests/support/TestHome.h"

#include <QList>

#include <fstream>
#include <iterator>

using testing_support::writeFile;

namespace {

// torn tells that the file ended without a newline; overlong counts the lines dropped for being
// over the cap.
struct Read {
    QList<QByteArray> lines;
    bool torn = false;
    qint64 overlong = 0;
};

// An offset above 0 must be the start of a line, or the first line collected would be only the
// rest of one.
Read readAll(const QString& path, qsizetype maxLine, qint64 from = 0) {
    Read out;
    RegularFile::LineReader reader(path.toStdString(), size_t(maxLine));
    if (from > 0) {
        EXPECT_TRUE(reader.skip(from));
    }
    for (std::string_view line; reader.next(line);) {
        out.lines.append(QByteArray(line.data(), qsizetype(line.size())));
        // Each line again on its own from where the reader said it starts.
        std::string_view again;
        // This happens in the middle of the loop, so lineAt() must neither move the place next()
        // goes on from nor spoil the view that next() gave, which is compared just below.
        EXPECT_TRUE(reader.lineAt(reader.lineOffset(), again));
        EXPECT_EQ(again, line);
    }
    out.torn = reader.torn();
    out.overlong = reader.overlong();
    return out;
}

} // namespace

using LineReaderTest = HomeTest;

TEST_F(LineReaderTest, GivesEachLineAndTellsACutLastOne) {
    const QString path = testing_support::baseDir() + "/t.txt";
    // With the cap of 8 used below, the ten digits are dropped and counted while eight characters
    // pass. A long last line without a newline is both torn and overlong. An empty file is not
    // torn.
    const struct {
        QByteArray content;
        QList<QByteArray> lines;
        bool torn;
        qint64 overlong;
    } cases[] = {
        {"", {}, false, 0},
        {"a\nbb\n", {"a", "bb"}, false, 0},
        {"a\n\nc", {"a", "", "c"}, true, 0},
        {"a\n0123456789\nb\n", {"a", "b"}, false, 1}, // the long line is dropped whole
        {"a\n0123456789", {"a"}, true, 1},
        {"0123456789\n0123456789\n", {}, false, 2},
        {"12345678\n", {"12345678"}, false, 0}, // exactly the cap
    };
    for (const auto& c : cases) {
        writeFile(path, c.content);
        const Read got = readAll(path, 8);
        EXPECT_EQ(got.lines, c.lines) << c.content.constData();
        EXPECT_EQ(got.torn, c.torn) << c.content.constData();
        EXPECT_EQ(got.overlong, c.overlong) << c.content.constData();
    }
    // The status tells of a missing file before any line is asked for.
    EXPECT_EQ(
        RegularFile::LineReader((testing_support::baseDir() + "/none").toStdString()).status(),
        RegularFile::Contents::Status::missing);
}

TEST_F(LineReaderTest, LinesAcrossManyBuffersComeWholeAndFromAnOffset) {
    const QString path = testing_support::baseDir() + "/big.txt";
    QByteArray content;
    QList<QByteArray> want;
    for (int i = 0; i < 50000; ++i) {
        // Line lengths vary so that buffer ends fall at many different places in a line: 97 gives
        // "97" alone and 100 gives "100xxx". The number makes each line unique, so a lost or
        // repeated one shows.
        const QByteArray line = QByteArray::number(i) + QByteArray(i % 97, 'x');
        want.append(line);
        content += line + '\n';
    }
    writeFile(path, content);
    EXPECT_EQ(readAll(path, RegularFile::LineReader::kDefaultMaxLine).lines, want);
    // The byte after the first newline at or past 300000, which is the start of a line.
    const qint64 from = content.indexOf('\n', 300000) + 1;
    const Read rest = readAll(path, RegularFile::LineReader::kDefaultMaxLine, from);
    ASSERT_FALSE(rest.lines.isEmpty());
    // If the rest has k lines, the first must be the k-th from the end of the full list.
    EXPECT_EQ(rest.lines.first(), want[want.size() - rest.lines.size()]);
    EXPECT_EQ(rest.lines.last(), want.last());
}

TEST_F(LineReaderTest, OverlongLinesAcrossBuffersKeepTheOthersPlaces) {
    const QString path = testing_support::baseDir() + "/long.txt";
    QByteArray content;
    QList<QByteArray> want;
    for (int i = 0; i < 3000; ++i) {
        // True for 7, 507, 1007, 1507, 2007 and 2507, hence the six overlong lines expected below.
        // The other lines have at most 4 + 299 = 303 characters, well under the cap of 1000.
        if (i % 500 == 7) {
            content += QByteArray(200000, 'o') + '\n'; // dropped: far over the cap
            continue;
        }
        const QByteArray line = QByteArray::number(i) + QByteArray(i % 300, 'y');
        want.append(line);
        content += line + '\n';
    }
    // The last line has no newline, and is still handed over after all the dropped ones.
    content += "last";
    want.append("last");
    writeFile(path, content);
    const Read got = readAll(path, 1000);
    EXPECT_EQ(got.lines, want);
    EXPECT_EQ(got.overlong, 6);
    RegularFile::LineReader reader(path.toStdString(), 1000);
    std::string_view line;
    // No kept line before it contains an "o", so this is the offset where the first overlong line
    // starts.
    EXPECT_FALSE(reader.lineAt(content.indexOf('o'), line)) << "over the cap";
    EXPECT_FALSE(reader.lineAt(content.size(), line)) << "past the end";
    EXPECT_FALSE(reader.lineAt(-1, line));
}

// A file whose size on disk says less than it holds (the kernel's own files say 0) is read
// whole, and a limit still cuts or refuses it.
TEST(RegularFileGrowth, MoreThanTheSizeSaidIsReadWholeUpToTheLimit) {
    // The file is read again for each check and compared with this first reading, so the mounts
    // must stay the same while the test runs.
    const std::string path = "/proc/self/mountinfo";
    std::ifstream stream(path, std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(stream), {}};
    ASSERT_GT(expected.size(), 600u); // past the first small read

    const RegularFile::Contents whole = RegularFile::read(path);
    EXPECT_EQ(whole.status, RegularFile::Contents::Status::ok);
    EXPECT_EQ(whole.bytes, expected);

    // Truncating keeps the first bytes up to the limit and counts as success; refusing gives no
    // bytes. A limit equal to the real size is not exceeded, so even refuse gives the whole file.
    const struct {
        int64_t limit;
        RegularFile::Over over;
        RegularFile::Contents::Status status;
        size_t size;
    } cases[] = {
        {100, RegularFile::Over::truncate, RegularFile::Contents::Status::ok, 100},
        {600, RegularFile::Over::truncate, RegularFile::Contents::Status::ok, 600},
        {100, RegularFile::Over::refuse, RegularFile::Contents::Status::unreadable, 0},
        {int64_t(expected.size()), RegularFile::Over::refuse, RegularFile::Contents::Status::ok,
         expected.size()},
    };
    for (const auto& c : cases) {
        const RegularFile::Contents got = RegularFile::read(path, c.limit, c.over);
        EXPECT_EQ(got.status, c.status) << c.limit;
        EXPECT_EQ(got.bytes, expected.substr(0, c.size)) << c.limit;
    }

    // The reader strips newlines, so putting one after each line rebuilds the file exactly, given
    // that its last line ends in one.
    std::string lines;
    RegularFile::LineReader reader(path);
    for (std::string_view line; reader.next(line);)
        lines.append(line).append("\n");
    EXPECT_EQ(reader.status(), RegularFile::Contents::Status::ok);
    EXPECT_EQ(lines, expected);
}
