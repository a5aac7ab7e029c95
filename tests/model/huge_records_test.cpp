// The support folder's records, and the engine's answers the program reads, each made huge (200
// MB of rows that look valid): the program's operation that reads one answers with the right
// result, or with its fallback for a record no use could make that large, in a child whose
// address space may grow far less than the record's size.
#include "engine/CleanExchange.h"
#include "engine/EngineOrphan.h"
#include "export/ExportCheck.h"
#include "foundation/Config.h"
#include "foundation/ErrorLog.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/RunLog.h"
#include "model/AccountChoice.h"
#include "model/ExportRunFlow.h"
#include "model/LabelOutcome.h"
#include "model/Model.h"
#include "model/ScanFile.h"
#include "model/ScanFlow.h"
#include "model/TimersDouble.h"
#include "platform/Install.h"
#include "tests/freespace/harness/ForkedRun.h"
#include "tests/support/BoundedMemory.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using testing_support::baseDir;

namespace {

// In bytes, and about twice kWorkSpace, which is 100,663,296 bytes. A child that held a whole
// record in memory at once would therefore run out of address space.
constexpr qint64 kHuge = 200'000'000;

// What the child may map beyond what the test process maps already: room for the work, and far
// less than a huge record read whole takes.
constexpr qint64 kWorkSpace = qint64(96) << 20;

QByteArray number(int i) {
    return QByteArray::number(i);
}

// make runs in the test process, which has no limit, and answer in the forked child. What answer
// changes in memory is lost with the child; only its text and the files it writes come back.
struct Case {
    const char* what;
    std::function<void()> make;      // makes the huge record
    std::function<QString()> answer; // the operation that reads it, its result as text
    QString expected;
};

// Makes the records and runs the reading operation in a child with a capped address space. The cap
// is set inside the child, so the test process can go on to write the next record.
class HugeRecords : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Paths::ensure();
    }
    // installHugeAnswers points the install prefix at its own engine. Without this, a later test
    // in the same process would start that engine too.
    void TearDown() override { platform::setInstallPrefix(testing_support::buildDir()); }

    // Makes the record at `path` huge with `line`'s rows.
    static std::function<void()> huge(const QString& path,
                                      const std::function<QByteArray(int)>& line) {
        // Nothing is written yet; the work happens when the case calls make. The lambda copies the
        // path and the row builder, since the arguments may be temporaries that are gone by then.
        return [=] { testing_support::writeRows(path, kHuge, line); };
    }

    // An engine in place of the stand-in, answering any question with a huge out.tsv of answers
    // to one asked message.
    static void installHugeAnswers() {
        const QString prefix = baseDir() + "/engine-double";
        // Left empty, because the shell script put in the engine's place does not read it.
        testing_support::writeFile(prefix + "/share/dovane/engine.applescript", "");
        const QString engine = prefix + "/libexec/dovane/osascript";
        // yes repeats the row "id", tab, "ok" until head has passed on kHuge bytes, which go to
        // the script's fourth argument, the path of the answer file. The OK on standard output
        // then reports success. The tab is a real one by the time the shell sees it, as C++ has
        // already replaced the escape.
        testing_support::writeFile(engine, "#!/bin/sh\nyes 'id\tok' | head -c " +
                                               QByteArray::number(kHuge) + " > \"$4\"\necho OK\n");
        // Both rights are needed: execute to start the file, and read because /bin/sh opens it as
        // a script.
        ASSERT_TRUE(QFile::setPermissions(engine, QFile::ReadOwner | QFile::ExeOwner));
        platform::setInstallPrefix(prefix);
    }

    // The answer in a forked child whose address space may grow by kWorkSpace only; none when
    // the child did not finish.
    std::optional<QString> answerBounded(const std::function<QString()>& answer) const {
        // The child's memory is separate after the fork, so the answer travels through a file.
        // Removing it first keeps an earlier case's answer from being taken for this one's.
        const QString out = baseDir() + "/answer.txt";
        QFile::remove(out);
        const crash::Ending ending = crash::runForked([&] {
            // The limit is counted from what is mapped at this moment, so the room left for the
            // work is the same however much the test process had mapped before the fork.
            testing_support::limitAddressSpace(testing_support::addressSpace() + kWorkSpace);
            const QByteArray text = answer().toUtf8();
            QFile file(out);
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                throw std::runtime_error("the answer could not be written");
        });
        // An empty optional equals no expected text, so a child that ran out of memory or threw
        // fails its case, and a half-written answer is never compared.
        if (ending != crash::Ending::finished) return std::nullopt;
        return QString::fromUtf8(testing_support::readFile(out));
    }

    // With a fixed clock the case that notes DV-950 can expect an exact stamp, 2026-03-14 09:30.
    FakeClock clock;
    TimersDouble timers;
};

// The codes of the error records given, joined with spaces.
QString codes(const QList<ErrorLog::Entry>& entries) {
    QStringList out;
    for (const ErrorLog::Entry& e : entries)
        out.append(e.code);
    return out.join(u' ');
}

TEST_F(HugeRecords, AreReadInBoundedMemory) {
    // The codes run from DV-100 to DV-899 and start over. The expected answers fit a file whose
    // last row has i = 99999: 99999 % 800 is 799, so the newest code is DV-899. The row builders
    // in the list hold this lambda by reference, so it has to outlive them.
    const auto errorCode = [](int i) { return "2026-03-01 10:00\tDV-" + number(100 + i % 800); };
    const QList<Case> cases{
        {"the error codes, shown", huge(Paths::codes(), [&](int i) { return errorCode(i) + '\n'; }),
         [] { return codes(ErrorLog::recent(3)); }, "DV-899 DV-898 DV-897"},
        {"the error codes, noted and cut to the last 100",
         huge(Paths::codes(), [&](int i) { return errorCode(i) + '\n'; }),
         [] {
             // The cut to 100 lines counts the new one, so 99 old lines stay: DV-801 to DV-899,
             // then DV-950. After the cut the file is small enough to be read whole in the child.
             if (!ErrorLog::note("DV-950")) return QString("not noted");
             const QStringList kept = QString::fromUtf8(testing_support::readFile(Paths::codes()))
                                          .split(u'\n', Qt::SkipEmptyParts);
             return QString("%1 lines from %2 to %3").arg(kept.size()).arg(kept[0], kept[99]);
         },
         "100 lines from 2026-03-01 10:00\tDV-801 to 2026-03-14 09:30\tDV-950"},
        {"the engine's log of exports",
         huge(Paths::log(),
              [](int i) {
                  // One row in a thousand is about Dovane-Export_a, with a count that grows from
                  // 0. The expected 99 is that of row 99000, so the last matching row has to win
                  // over the first.
                  return i % 1000 == 0
                             ? "export: Dovane-Export_a · " + number(i / 1000) + " erori\n"
                             : QByteArray("export: Dovane-Export_b · 0 erori\n");
              }),
         [] {
             const auto errors = ExportCheck::legacyEngineErrors(baseDir() + "/Dovane-Export_a");
             return errors ? QString::number(*errors) : QString("none");
         },
         "99"},
        {"the labeling runs",
         huge(Paths::runs(),
              [](int i) {
                  // Row i carries i % 50 as its second field and i as its added count. Asked for
                  // "5", the last three matches up to row 99999 are 99855, 99905 and 99955, and
                  // they are expected oldest first.
                  return "2026-03-01 10:00\t" + number(i % 50) + "\tacc\tWork\t" + number(i) +
                         "\t1\tauto\n";
              }),
         [] {
             QStringList added;
             for (const RunEntry& run : RunLog::recent("5", "acc", 3))
                 added.append(QString::number(run.added));
             return added.join(u' ');
         },
         "99855 99905 99955"},
        {"the label rules, refused unread",
         huge(Paths::config(),
              [](int i) { return "F\t" + number(i) + "\tacc\tWork\tLabel\t0\t0\t\t1\n"; }),
         [] { return Config::load() ? QString("read") : QString("refused"); }, "refused"},
        {"the scan table",
         huge(Paths::scan(),
              [](int i) { return "F\tacc\t" + number(i) + "\tFolder\tcat\t12\t3\n"; }),
         [] { return QString::number(ScanFile::read(Paths::scan()).size()); }, "0"},
        {"the scan table's folder roles",
         huge(Paths::scan(),
              [](int i) { return "F\tacc\t" + number(i) + "\tFolder\tcat\t12\t3\n"; }),
         [] { return QString::number(ScanFlow::roleRank({.kind = "F", .fid = "5"})); }, "9"},
        {"the progress line", huge(Paths::progress(), [](int) { return "P\t1\t2\tInbox\n"; }),
         [] {
             // Each row taken alone looks like a progress line, yet the model must end up with no
             // progress at all.
             Model model;
             model.pollProgress();
             return model.progress() ? QString::number(*model.progress()) : QString("none");
         },
         "none"},
        {"the year counts",
         huge(Paths::yearsOut(), [](int i) { return "Y\t" + number(i) + "\t2020\t5\n"; }),
         [] {
             Model model;
             model.exportRun()->mergeYearsOutput();
             return QString::number(model.exportRun()->yearData().size());
         },
         "0"},
        {"the categories",
         huge(Paths::categories(), [](int i) { return "Category " + number(i) + '\n'; }),
         [] {
             Model model;
             model.exportRun()->categoriesLoaded("OK");
             return QString::number(model.exportRun()->catItems().size());
         },
         "0"},
        {"the accounts",
         huge(Paths::accounts(), [](int i) { return "Account " + number(i) + '\n'; }),
         [] { return QString::number(AccountChoice::read(Paths::accounts()).size()); }, "0"},
        {"a label change's outcome", huge(Paths::removeOut(), [](int) { return "OK\t1\t1\t0\n"; }),
         [] {
             return LabelOutcome::read(Paths::removeOut()).found ? QString("found")
                                                                 : QString("none");
         },
         "none"},
        {"the engine's run lock", huge(Paths::runLock(), [](int) { return "123\tscan\t1\tx\n"; }),
         [] { return EngineOrphan::reap("osascript"); }, "none"},
        {"the running flag",
         huge(Paths::runningFlag(), [](int) { return "2026-03-01T10:00:00Z\n"; }),
         [] {
             // The flag should tell when the earlier session started. With a huge one the log line
             // has to carry a question mark in place of that time.
             Log::sessionStart();
             return QString::fromUtf8(testing_support::readFile(Paths::appLog()))
                            .contains("(pornită ?)")
                        ? QString("start unknown")
                        : QString("start read");
         },
         "start unknown"},
        {"the engine's answer", installHugeAnswers,
         [] {
             // The id asked for is the one the engine's rows repeat. The expected 0 means an empty
             // list of answers; a missing list would give "none" instead.
             const auto rows = CleanExchange::run("clean-check", {{"id", "", "", ""}});
             return rows ? QString::number(rows->size()) : QString("none");
         },
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the folders have to exist again before make writes into them, and the
        // prefix is reset before make because the last case's make changes it.
        testing_support::clearBase();
        Paths::ensure();
        platform::setInstallPrefix(testing_support::buildDir());
        c.make();
        EXPECT_EQ(answerBounded(c.answer), c.expected);
    }
}

} // namespace
