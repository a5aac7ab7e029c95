/*
 * Drives the write-ahead log of a removal through a file in an export folder. The writers append
 * one CSV line per record, and the reader replays the lines into the batches that have begun and
 * not ended, each with the intents that no result decides. A table covers odd orders and malformed
 * records. The later tests damage the file itself, by a torn line, a failed step, a cut at each
 * byte and seeded noise, and ask that the records around the damage still count.
 */
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupWal.h"
#include "platform/FileOpsDouble.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;
namespace WAL = Cleanup::WAL;
using Open = WAL::Open;

namespace {

class WriteAheadLog : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        QDir().mkpath(root);
    }
    // Writes the log as the given records, one line each.
    void log(const QList<QStringList>& records) {
        // Goes round the WAL functions, so that a case can hold records they would not write, such
        // as a begin without its fields.
        QByteArray text;
        for (const QStringList& r : records)
            text += Cleanup::csvLine(r).toUtf8() + '\n';
        writeFile(file, text);
    }
    QString root = baseDir() + "/Dovane-Export_2026-03-14_0930/";
    QString file = root + ".dovane-delete.wal";
};

TEST_F(WriteAheadLog, TheFirstAppendMakesTheFileWithItsRecord) {
    EXPECT_TRUE(WAL::unfinished(root).isEmpty());
    ASSERT_TRUE(WAL::begin(root, "B1", 2));
    EXPECT_EQ(readFile(file), "\"begin\",\"B1\",\"2\"\n");
    ASSERT_TRUE(WAL::intent(root, "B1", "11", "Work/a, \"b\".eml"));
    ASSERT_TRUE(WAL::result(root, "B1", "11", "deleted"));
    ASSERT_TRUE(WAL::end(root, "B1"));
    EXPECT_EQ(readFile(file), "\"begin\",\"B1\",\"2\"\n"
                              "\"intent\",\"B1\",\"11\",\"Work/a, \"\"b\"\".eml\"\n"
                              "\"result\",\"B1\",\"11\",\"deleted\"\n"
                              "\"end\",\"B1\"\n");
}

TEST_F(WriteAheadLog, UnfinishedBatches) {
    const QStringList beginB1{"begin", "B1", "2"}, beginB2{"begin", "B2", "1"};
    const QStringList intentX{"intent", "B1", "X", "x.eml"}, intentY{"intent", "B1", "Y", "y.eml"};
    const QStringList resultX{"result", "B1", "X", "deleted"}, endB1{"end", "B1"};
    const struct {
        const char* name;
        QList<QStringList> records;
        // Compared as a list, so order counts: batches stand in the order of their first begin,
        // and B1, B2, B1 gives B1 before B2. An open batch with nothing undecided still appears,
        // with an empty list.
        QList<Open> open;
    } cases[] = {
        {"one undecided", {beginB1, intentX, intentY, resultX}, {{"B1", {{"Y", "y.eml"}}}}},
        {"ended", {beginB1, intentX, intentY, resultX, endB1}, {}},
        {"records after the end",
         {beginB1, intentX, endB1, resultX, {"intent", "B1", "Z", "z.eml"}},
         {}},
        {"begun twice, in first order", {beginB1, beginB2, beginB1}, {{"B1", {}}, {"B2", {}}}},
        {"a result of another batch decides nothing",
         {beginB1, beginB2, intentX, {"result", "B2", "X", "deleted"}},
         {{"B1", {{"X", "x.eml"}}}, {"B2", {}}}},
        {"short and unknown records are ignored",
         {beginB1,
          {"intent", "B1", "X"},
          {"result", "B1"},
          intentY,
          {"result", "B1"},
          {"cancel", "B1"},
          {"begin"}},
         {{"B1", {{"Y", "y.eml"}}}}},
        {"order of intent and result does not matter; any outcome decides",
         {beginB1, {"result", "B1", "X", ""}, intentX, intentY},
         {{"B1", {{"Y", "y.eml"}}}}},
        {"duplicate intents are both reported",
         {beginB1, intentY, intentY},
         {{"B1", {{"Y", "y.eml"}, {"Y", "y.eml"}}}}},
        {"no begin, no report", {intentX, {"intent", "B3", "Q", "q.eml"}}, {}},
        {"all decided is still open", {beginB1, intentX, resultX}, {{"B1", {}}}},
        {"begun again after its end stays ended", {beginB1, intentX, endB1, beginB1, intentY}, {}},
        {"an intent before its begin counts",
         {intentX, beginB2, beginB1},
         {{"B2", {}}, {"B1", {{"X", "x.eml"}}}}},
        {"an end without a begin closes what follows", {endB1, beginB1, intentX}, {}},
    };
    for (const auto& c : cases) {
        log(c.records);
        EXPECT_EQ(WAL::unfinished(root), c.open) << c.name;
    }
}

TEST_F(WriteAheadLog, ATornLastLineIsIsolatedByTheNextAppend) {
    // The intent is complete but has no line end. A record appended straight behind it would share
    // its line, and the two quotes that meet would read as an escaped quote inside the path. The
    // append has to start a new line first; then both X and Y count.
    writeFile(file, "\"begin\",\"B1\",\"1\"\n\"intent\",\"B1\",\"X\",\"x.eml\"");
    ASSERT_TRUE(WAL::intent(root, "B1", "Y", "y.eml"));
    EXPECT_EQ(WAL::unfinished(root), (QList<Open>{{"B1", {{"X", "x.eml"}, {"Y", "y.eml"}}}}));
}

TEST_F(WriteAheadLog, AFailedAppendIsReported) {
    for (const auto step :
         {platform::FileOpsDouble::Step::open, platform::FileOpsDouble::Step::write,
          platform::FileOpsDouble::Step::sync}) {
        QFile::remove(file);
        platform::FileOpsDouble ops;
        ops.fail(step);
        EXPECT_FALSE(WAL::begin(root, "B1", 1));
    }
    // No double is in scope here, so the path alone causes the refusal: the log is read line by
    // line, and a line break inside a field would split the record in two.
    EXPECT_FALSE(WAL::intent(root, "B1", "X", "line\nbreak.eml"));
    EXPECT_TRUE(WAL::unfinished(root).isEmpty());
}

// The unfinished state after the first `records` records of the log below.
QList<Open> expectedAfter(int records) {
    // Record 1 is the begin, 2 to 4 are the intents, 5 and 6 the results. With 3 records, min(2,
    // 3) gives 11 and 12; with 5, all three are added and one pass of the second loop takes 11
    // off. Taking the first is right only because the results come in the order of the intents.
    if (records == 0) return {};
    QList<WAL::Undecided> undecided;
    const QList<WAL::Undecided> intents = {{"11", "a.eml"}, {"12", "b,\"q\".eml"}, {"13", "c.eml"}};
    for (int i = 0; i < std::min(records - 1, 3); ++i)
        undecided.append(intents[i]);
    for (int r = 4; r < records; ++r)
        undecided.removeFirst(); // results for 11, then 12
    return {{"B1", undecided}};
}

// Equal, except that the last field of the torn record (a batch id or a path) may be cut short.
bool sameButShortened(const QList<Open>& got, const QList<Open>& want) {
    if (got.size() != want.size()) return false;
    for (qsizetype b = 0; b < got.size(); ++b) {
        // The wanted text must start with the read one, not the other way round: a.e passes for
        // a.eml, a longer path does not. Ids have to be equal, since an id stands before the last
        // field and is whole once a path follows it.
        if (!want[b].batch.startsWith(got[b].batch) ||
            got[b].undecided.size() != want[b].undecided.size())
            return false;
        for (qsizetype i = 0; i < got[b].undecided.size(); ++i)
            if (got[b].undecided[i].outlookID != want[b].undecided[i].outlookID ||
                !want[b].undecided[i].path.startsWith(got[b].undecided[i].path))
                return false;
    }
    return true;
}

// The log cut at every byte, then a new batch appended: the records before the cut count, the
// cut one at most as far as it goes, and the new batch is read whole.
TEST_F(WriteAheadLog, TruncationSweep) {
    ASSERT_TRUE(WAL::begin(root, "B1", 3));
    ASSERT_TRUE(WAL::intent(root, "B1", "11", "a.eml"));
    ASSERT_TRUE(WAL::intent(root, "B1", "12", "b,\"q\".eml"));
    ASSERT_TRUE(WAL::intent(root, "B1", "13", "c.eml"));
    ASSERT_TRUE(WAL::result(root, "B1", "11", "deleted"));
    ASSERT_TRUE(WAL::result(root, "B1", "12", "failed"));
    const QByteArray whole = readFile(file);
    for (qsizetype k = 0; k <= whole.size(); ++k) {
        SCOPED_TRACE(k);
        writeFile(file, whole.left(k));
        ASSERT_TRUE(WAL::begin(root, "B2", 1));
        ASSERT_TRUE(WAL::intent(root, "B2", "21", "z.eml"));
        QList<Open> got = WAL::unfinished(root);
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.takeLast(), (Open{"B2", {{"21", "z.eml"}}}));
        // No field holds a line break, so the line ends count the whole records. A cut inside the
        // third gives 2, and the reader may then report 11 alone, or 11 and a shortened path for
        // 12. At full size the first comparison holds, and expectedAfter(7) is not reached.
        const int complete = int(whole.left(k).count('\n'));
        EXPECT_TRUE(got == expectedAfter(complete) ||
                    sameButShortened(got, expectedAfter(complete + 1)));
    }
}

TEST_F(WriteAheadLog, NoByteSequenceBreaksTheReader) {
    QByteArray noise;
    quint32 state = 7;
    // Separators, bytes that are not valid UTF-8 and the letters of the record words. The space
    // also ends the last hex escape, which would otherwise take in the b and e behind it.
    const QByteArray alphabet = "\"\",\n\r\xff\xc3\xa9 beginintentresultendB1";
    for (int round = 0; round < 300; ++round) {
        for (int i = 0; i < 64; ++i) {
            // The fixed seed and wrapping 32-bit arithmetic give the same noise in each run. From
            // 7 the state becomes 3429651764; its upper half, 52332, modulo the 31 bytes of the
            // alphabet is 4, the carriage return.
            state = state * 1103515245u + 12345u;
            noise += alphabet[int((state >> 16) % quint32(alphabet.size()))];
        }
        writeFile(file, noise);
        for (const Open& o : WAL::unfinished(root))
            EXPECT_FALSE(o.batch.contains(u'\n'));
    }
}

} // namespace
