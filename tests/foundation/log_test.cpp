/*
 * Exercises the application log from single lines to whole sessions. Messages become stamped lines
 * in one file, which rotates when it grows too large and can be read back from its end. A session
 * start looks for a flag left by an earlier run, reports a crash if there is one, writes its own
 * start line and leaves a new flag; a session end removes it. A fake clock and a fake system
 * description make the lines predictable, and the settings file steers debug mode and the crash
 * details.
 */
#include "foundation/AppInfo.h"
#include "foundation/DebugMode.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "platform/SystemInfo.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <thread>
#include <vector>

using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Installs itself as the system description while it lives and resets the seam to null afterwards.
// Two living at once would disturb each other, as the first to go clears the seam.
class FixedSystem final : public platform::SystemInfo {
public:
    FixedSystem() { platform::SystemInfoSeam::set(this); }
    ~FixedSystem() override { platform::SystemInfoSeam::set(nullptr); }
    QString name() const override { return "TestOS"; }
    QString version() const override { return "7.1, kernel 6.1.0"; }
};

// DOVANE_DEBUG set for one scope.
struct DebugEnvironment {
    // The variable belongs to the whole process. The destructor removes it without restoring an
    // earlier value, so don't nest these.
    explicit DebugEnvironment(const char* value) { qputenv("DOVANE_DEBUG", value); }
    ~DebugEnvironment() { qunsetenv("DOVANE_DEBUG"); }
};

// The default path is worked out at each call, so it follows the home folder of the running test.
QStringList logLines(const QString& path = Paths::appLog()) {
    return QString::fromUtf8(readFile(path)).split(u'\n', Qt::SkipEmptyParts);
}

// The messages of the log, without stamp and level.
QStringList messages() {
    QStringList out;
    // Cuts by width alone: the sample has the length of a real stamp, source and one-letter level.
    for (const QString& line : logLines())
        out.append(line.mid(QString("2026-03-14 09:30:00  app  I  ").size()));
    return out;
}

class LogTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        DebugMode::set(false); // forget an answer cached by an earlier test
        // Clearing comes last, so nothing written by the calls before it reaches a test.
        testing_support::clearBase();
    }
    FakeClock clock;
    FixedSystem system;
    const QString prefix = "2026-03-14 09:30:00  app  ";
};

TEST_F(LogTest, LineFormatKeepsCarriageReturnsAndFoldsLineFeeds) {
    // A line feed would split the record in two, so it becomes a space. A carriage return is left
    // as it is.
    Log::i("one\ntwo\rthree");
    Log::write("D", "ș și ț");
    EXPECT_EQ(readFile(Paths::appLog()),
              (prefix + "I  one two\rthree\n" + prefix + "D  ș și ț\n").toUtf8());
}

TEST_F(LogTest, DebugLinesOnlyInDebugMode) {
    Log::d("hidden");
    EXPECT_FALSE(QFile::exists(Paths::appLog()));
    {
        // The variable takes effect at the next call, although the call before had just found
        // debug mode off.
        DebugEnvironment env("1");
        Log::d("shown");
    }
    EXPECT_EQ(logLines(), QStringList{prefix + "D  shown"});
}

TEST_F(LogTest, RotatesOnlyAboveTwoMillionBytes) {
    const struct {
        qsizetype size;
        // The size is checked before the write. A log of exactly 2,000,000 bytes stays, even
        // though the new line then takes it over the limit; one byte more moves it aside first.
        bool rotated;
    } cases[] = {{2'000'000, false}, {2'000'001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        testing_support::clearBase();
        const QByteArray old(c.size, 'x');
        writeFile(Paths::appLog(), old);
        writeFile(Paths::appLog() + ".1", "older log\n");
        Log::i("next");
        const QByteArray line = (prefix + "I  next\n").toUtf8();
        if (c.rotated) {
            // There is one older log, and rotation overwrites it: the previous text is gone.
            EXPECT_EQ(readFile(Paths::appLog() + ".1"), old);
            EXPECT_EQ(readFile(Paths::appLog()), line);
        } else {
            EXPECT_EQ(readFile(Paths::appLog() + ".1"), "older log\n");
            // The old log did not end its last line: the next line starts a new one.
            EXPECT_EQ(readFile(Paths::appLog()), old + '\n' + line);
        }
    }
}

TEST_F(LogTest, LinesFromManyThreadsArriveWholeAndInOrder) {
    constexpr int threads = 8, perThread = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            // The 200 letters take two bytes each in UTF-8, so a torn write would break the
            // pattern below. The 2,000 lines come to less than 900,000 bytes, so no rotation can
            // take some of them away.
            for (int n = 0; n < perThread; ++n)
                Log::i(QString("t%1 n%2 ").arg(t).arg(n) + QString(200, QChar(u'ă')));
        });
    for (auto& w : workers)
        w.join();

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), threads * perThread);
    // The thread number is matched as a single digit, so this pattern allows at most ten threads.
    const QRegularExpression shape("^" + QRegularExpression::escape(prefix) +
                                   "I  t(\\d) n(\\d+) ă{200}$");
    std::vector<int> next(threads, 0);
    for (const QString& line : lines) {
        const auto m = shape.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.left(80).toStdString();
        const int t = m.captured(1).toInt();
        // Threads may interleave freely, but within one thread the numbers must rise by one from
        // zero.
        EXPECT_EQ(m.captured(2).toInt(), next[t]++);
    }
}

TEST_F(LogTest, TailSkipsBlankLines) {
    const QString path = Paths::support() + "some.log";
    EXPECT_EQ(Log::tail(path, 5), "");
    writeFile(path, "a\n\nb\n\n\nc\nd\n");
    EXPECT_EQ(Log::tail(path, 2), "c\nd");
    EXPECT_EQ(Log::tail(path, 10), "a\nb\nc\nd");
    EXPECT_EQ(Log::tail(path, 0), "");
    writeFile(path, "bad \xff utf-8\n");
    EXPECT_EQ(Log::tail(path, 3), "");
}

TEST_F(LogTest, OnlyTheEndOfALargeLogIsRead) {
    const QString path = Paths::support() + "some.log";
    writeFile(path, "abc\ndef\nghi\n");
    // The last six bytes are the f of def, a line feed and ghi. The f belongs to a cut line and
    // goes.
    EXPECT_EQ(Log::tailText(path, 6), "ghi\n"); // the cut line is left out
    // Eight bytes start exactly at def. That line is whole, so it must not be mistaken for a cut
    // one.
    EXPECT_EQ(Log::tailText(path, 8), "def\nghi\n");
    EXPECT_EQ(Log::tailText(path, 100), "abc\ndef\nghi\n");
    EXPECT_EQ(Log::tailText(path, 2), ""); // only part of a line
    // A missing file gives no value at all, which differs from the empty text just above.
    EXPECT_FALSE(Log::tailText(Paths::support() + "missing.log"));
    QByteArray big = "FIRST\n";
    // Filler grows past the limit, which pushes FIRST out of the part that is read. Asking for a
    // million lines does not widen that part.
    while (big.size() <= Log::kTailBytes)
        big += QByteArray(99, 'x') + '\n';
    writeFile(path, big + "LAST\n");
    const QString lines = Log::tail(path, 1000000);
    EXPECT_FALSE(lines.contains("FIRST"));
    EXPECT_TRUE(lines.endsWith("\nLAST"));
}

TEST_F(LogTest, CleanStartWritesFlagAndStartLine) {
    Log::sessionStart();
    // The flag holds UTC while log lines use local time: 09:30 in the log is 07:30 here.
    EXPECT_EQ(readFile(Paths::runningFlag()), "2026-03-14T07:30:00Z");
    EXPECT_EQ(messages(), QStringList{"pornire Dovane " + AppInfo::version + " (build " +
                                      AppInfo::build() + ") · TestOS 7.1, kernel 6.1.0"});
    EXPECT_TRUE(ErrorLog::recent().isEmpty());

    Log::sessionEnd();
    EXPECT_FALSE(QFile::exists(Paths::runningFlag()));
    EXPECT_EQ(messages().last(), "închidere curată");
}

TEST_F(LogTest, LeftoverFlagIsReportedOnceWithItsTime) {
    const struct {
        const char* name;
        QByteArray flag; // empty name of a folder: the flag cannot be read
        bool folder;
        QString quoted;
    } cases[] = {
        {"time", " 2026-03-13T20:00:00Z\n", false, "2026-03-13T20:00:00Z"},
        {"empty", "", false, ""},
        {"not utf-8", "\xff\xfe", false, "?"},
        {"unreadable", "", true, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fake minute, so leftover messages or codes would spoil the counts
        // below.
        testing_support::clearBase();
        if (c.folder)
            QDir().mkpath(Paths::runningFlag());
        else
            writeFile(Paths::runningFlag(), c.flag);
        Log::sessionStart();
        QStringList got = messages();
        // A flag that cannot be read is logged as such first.
        if (c.folder)
            EXPECT_EQ(got.takeFirst(),
                      "fișier ignorat, nu este un fișier obișnuit sau nu se poate citi: "
                      "running.flag");
        ASSERT_EQ(got.size(), 2);
        // An empty flag is quoted as empty, while one that can't be read or decoded shows a
        // question mark. Each of them still counts as a crash.
        EXPECT_EQ(got[0], "ULTIMA RULARE NU S-A ÎNCHIS CURAT (pornită " + c.quoted + ")");
        EXPECT_TRUE(got[1].startsWith("pornire Dovane "));
        const auto codes = ErrorLog::recent();
        ASSERT_EQ(codes.size(), 1);
        EXPECT_EQ(codes[0].code, "DV-190");
        EXPECT_EQ(codes[0].detail, "crash");
        if (!c.folder) {
            EXPECT_EQ(readFile(Paths::runningFlag()), "2026-03-14T07:30:00Z");
        }
    }
}

TEST_F(LogTest, CrashLineNamesPausedExportAndTemporaryCopies) {
    writeFile(Paths::runningFlag(), "2026-03-13T20:00:00Z");
    State::set("pausedExport", "{\"root\":\"x\"}");
    Paths::ensure(); // also leaves the staging folder's own tag, which is no copy
    // Three files are written but two copies are reported: .DS_Store is not counted.
    for (const char* name : {".DS_Store", "a", "b"})
        writeFile(Paths::staging() + name, "x");
    Log::sessionStart();
    EXPECT_EQ(messages().first(), "ULTIMA RULARE NU S-A ÎNCHIS CURAT (pornită 2026-03-13T20:00:00Z)"
                                  " · export în pauză salvat · 2 copii temporare în staging");

    // Without a paused export and copies the line has no suffix.
    testing_support::clearBase();
    writeFile(Paths::runningFlag(), "t");
    Log::sessionStart();
    EXPECT_EQ(messages().first(), "ULTIMA RULARE NU S-A ÎNCHIS CURAT (pornită t)");
}

TEST_F(LogTest, StartLineMarksDebugModeAndFollowsItsExpiry) {
    {
        DebugEnvironment env("1");
        Log::sessionStart();
    }
    EXPECT_TRUE(messages().last().endsWith(") · TestOS 7.1, kernel 6.1.0 · mod depanare"));

    testing_support::clearBase();
    State::set("debug", "1");
    // One second in the past is enough for the stored debug mode to have expired.
    State::set("debugUntil", QString::number(clock.secsSinceEpoch() - 1));
    Log::sessionStart();
    const QStringList got = messages();
    ASSERT_EQ(got.size(), 2);
    // The expiry is settled before the start line is built, which is why that line no longer
    // carries the debug mark.
    EXPECT_EQ(got[0], "mod depanare oprit automat (au trecut 24 de ore)");
    EXPECT_TRUE(got[1].endsWith(") · TestOS 7.1, kernel 6.1.0")) << got[1].toStdString();
}

TEST_F(LogTest, UnparsableSettingsFileIsLoggedWhenKeptAside) {
    writeFile(Paths::state(), "not a property list");
    // Writing a setting meets the broken file, which is renamed and not overwritten. The fake
    // clock supplies the stamp in the new name.
    State::set("a", "1");
    EXPECT_EQ(
        messages(),
        QStringList{"state.plist nu se poate citi; păstrat ca state.plist.bad-20260314-093000"});
}

} // namespace
