// A removal run cut short by the program's end left its record: what it did is read back from the
// ledger rows written since it began, written to the history once as a stopped run's, and told;
// while the mail client leaves a message without its result, the history waits, unless the
// caller must finish now. The record is trusted only for the known exports it names, once each;
// one that cannot be read whole is said so and set aside, and never keeps a run from starting.
#include "export/AddedExports.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "freespace/Recovery.h"
#include "freespace/RemovalRun.h"
#include "freespace/RunRecord.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <sys/stat.h>

namespace {

using Cleanup::Status;
using Left = Cleanup::RunRecord::Left;
using testing_support::baseDir;
using testing_support::readFile;
using testing_support::writeFile;

QStringList history() {
    QStringList out;
    for (const HistoryEvent& e : History::read())
        out.append(QStringList{e.type, e.a, e.b, e.c}.join(" | "));
    return out;
}

// The files of the support folder whose names begin with the record's.
QStringList recordFiles() {
    return QDir(Paths::support()).entryList({"cleanup-run*"}, QDir::AllEntries | QDir::System);
}

class CutRun : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Paths::ensure();
        for (const QString id : {"1", "2", "3", "4"})
            metas.append(PlanExport::meta(id));
        for (const Cleanup::Meta& m : metas) {
            exported.add(m);
            mail.add(m);
        }
        exported.write();
        ASSERT_TRUE(AddedExports::keep({exported.root()}));
        // A run before this one: its rows are not this run's.
        ASSERT_TRUE(exported.record(metas[0], Status::deleted, "2026-02-01 10:00:00"));
        const auto record = Cleanup::RunRecord::begin({exported.root()});
        ASSERT_TRUE(record);
        written = *record;
        // The cut run: one moved, one that failed, one moved whose result was never written.
        ASSERT_TRUE(exported.record(metas[1], Status::pending));
        ASSERT_TRUE(exported.record(metas[1], Status::deleted));
        ASSERT_TRUE(exported.record(metas[2], Status::failed));
        ASSERT_TRUE(exported.record(metas[3], Status::pending));
        mail.messages[metas[1].outlookID].trashed = true;
        mail.messages[metas[3].outlookID].trashed = true;
    }

    QStringList stoppedRun(int deleted, int failed) const {
        return {"cleanup | " + QString::number(deleted) + " | " + QString::number(failed) + " | " +
                    exported.root(),
                "canceled | cleanup |  | "};
    }
    QByteArray rootLine() const { return exported.root().toUtf8() + "\t" + from() + "\n"; }
    QByteArray from() const { return QByteArray::number(written.first().from); }
    static std::optional<Left> left() {
        return Cleanup::RunRecord::left(CleanupModel::namedExportRoots());
    }

    PlanExport exported{baseDir() + "/Dovane-Export_A/"};
    QList<Cleanup::Meta> metas;
    QList<Cleanup::RunRecord::Root> written;
    FakeMailClient mail;
};

TEST_F(CutRun, ItsHistoryIsWrittenOnceEveryMessageHasItsResult) {
    mail.unansweredExistsQuestions = {1};
    EXPECT_EQ(CleanupModel::settleCutRun(mail, false),
              AT("cl.recovered.pending", {{"n", "2"}, {"p", "1"}}));
    EXPECT_EQ(history(), QStringList()) << "it waits for the message left without its result";
    ASSERT_TRUE(left());

    EXPECT_EQ(CleanupModel::settleCutRun(mail, false), AT("cl.recovered", {{"n", "3"}}));
    EXPECT_EQ(history(), stoppedRun(2, 1));
    EXPECT_FALSE(left());

    EXPECT_EQ(CleanupModel::settleCutRun(mail, true), std::nullopt);
    EXPECT_EQ(history(), stoppedRun(2, 1)) << "recorded once";
}

TEST_F(CutRun, FinishingNowRecordsWhatIsKnown) {
    mail.unansweredExistsQuestions = {1};
    EXPECT_EQ(CleanupModel::settleCutRun(mail, true),
              AT("cl.recovered.pending", {{"n", "2"}, {"p", "1"}}));
    EXPECT_EQ(history(), stoppedRun(1, 1));
    EXPECT_FALSE(left());
}

// What a run writes reads back as it was; a repeated row or one for an export the program does
// not know is left out; any other line, a cut last line or one past the cap makes the record
// not whole.
TEST_F(CutRun, TheRecordIsReadAsARunWritesIt) {
    const QByteArray root = exported.root().toUtf8();
    const QList<Cleanup::RunRecord::Root> one{{exported.root(), written.first().from}};
    struct Case {
        const char* what;
        QByteArray lines;
        Left expected;
    };
    const QList<Case> cases{
        {"as written", rootLine() + "history\t300\t0\n", {one, 300, false, true}},
        {"stopped", rootLine() + "history\t300\t1\n", {one, 300, true, true}},
        {"a repeated row", rootLine() + root + "\t0\n", {one, {}, true, true}},
        {"an export not known", "/x/\t12\n" + rootLine(), {one, {}, true, true}},
        {"no tab", "no tab\n" + rootLine(), {one, {}, true, false}},
        {"relative", "relative\t0\n" + rootLine(), {one, {}, true, false}},
        {"negative", root + "\t-4\n", {{}, {}, true, false}},
        {"a field more", root + "\t12\textra\n", {{}, {}, true, false}},
        {"not a number", root + "\tmany\n", {{}, {}, true, false}},
        {"a mark without its end", rootLine() + "history\t300\n", {one, {}, true, false}},
        {"a mark of another word", rootLine() + "history\t300\t2\n", {one, {}, true, false}},
        {"past its ledger", root + "\t999999\n", {{}, {}, true, false}},
        {"a cut last line",
         root + "\t" + from().chopped(1),
         {{{exported.root(), written.first().from / 10}}, {}, true, false}},
        {"a line past the cap", QByteArray(70000, 'x') + "\n" + rootLine(), {one, {}, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(Cleanup::RunRecord::path(), c.lines);
        EXPECT_EQ(left(), c.expected);
    }
}

// A row twice, or a row for a folder that is no known export (here one with a ledger of its
// own), adds nothing: one settling and one history line for the export the run worked on.
TEST_F(CutRun, OnlyKnownExportsAreSettledOnce) {
    PlanExport other(baseDir() + "/Elsewhere/");
    other.add(PlanExport::meta("9"));
    other.write();
    ASSERT_TRUE(other.record(PlanExport::meta("9"), Status::deleted));
    for (const QByteArray& more : {rootLine(), other.root().toUtf8() + "\t0\n"}) {
        SCOPED_TRACE(more.toStdString());
        const QByteArray ledger = readFile(exported.root() + Cleanup::ledgerFile);
        writeFile(Cleanup::RunRecord::path(), rootLine() + more);
        EXPECT_EQ(CleanupModel::settleCutRun(mail, false), AT("cl.recovered", {{"n", "3"}}));
        EXPECT_EQ(history(), stoppedRun(2, 1));
        writeFile(exported.root() + Cleanup::ledgerFile, ledger); // as the cut run left it
        writeFile(Paths::history(), "");
        mail.messages[metas[3].outlookID].trashed = true;
    }
}

// A record that is cut, garbled or no regular file at all is never waited on: it is said so, with
// where it was set aside as it was, instead of a count of nothing; the run is recorded as stopped
// at once, and the next run writes its own record.
TEST_F(CutRun, ARecordThatCannotBeReadIsSaidSoAndSetAside) {
    const QString record = Cleanup::RunRecord::path();
    const QByteArray root = exported.root().toUtf8();
    const auto bytes = [&](const QByteArray& lines) {
        return [&record, lines] {
            writeFile(record, lines);
            return true;
        };
    };
    const QList<std::pair<const char*, std::function<bool()>>> kinds{
        {"cut", bytes(root.left(root.size() - 4))},
        {"garbled", bytes(root + "\tmany\n")},
        {"past its ledger", bytes(root + "\t999999\n")},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(record).constData(), 0600) == 0; }},
        {"a link to /dev/zero", [&] { return QFile::link("/dev/zero", record); }},
        {"a folder", [&] { return QDir().mkpath(record); }},
    };
    for (const auto& [what, make] : kinds) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Cleanup::RunRecord::end());
        ASSERT_TRUE(make());
        const QByteArray kept = QFileInfo(record).isFile() ? readFile(record) : QByteArray();
        const std::optional<QString> told = CleanupModel::settleCutRun(mail, false);
        const QStringList files = recordFiles();
        ASSERT_EQ(files.size(), 1);
        ASSERT_TRUE(files[0].startsWith("cleanup-run.tsv.unread-")) << files[0].toStdString();
        const QFileInfo aside(Paths::support() + files[0]);
        EXPECT_EQ(told,
                  AT("cl.recovered.unread", {{"p", CleanupModel::displayPath(aside.filePath())}}));
        if (!kept.isEmpty()) EXPECT_EQ(readFile(aside.filePath()), kept);
        EXPECT_EQ(history(), QStringList{"canceled | cleanup |  | "});
        EXPECT_TRUE(Cleanup::RunRecord::begin({exported.root()}));
        aside.isDir() ? QDir(aside.filePath()).removeRecursively()
                      : QFile::remove(aside.filePath());
        writeFile(Paths::history(), "");
    }
}

// Cut short between its history lines and the end of its record, the run is not recorded twice.
TEST_F(CutRun, AHistoryWrittenBeforeTheCutIsNotWrittenAgain) {
    ASSERT_TRUE(Cleanup::RunRecord::markHistory(written, QFileInfo(Paths::history()).size(), true));
    ASSERT_TRUE(History::append("cleanup", "2", "1", exported.root()));
    EXPECT_EQ(CleanupModel::settleCutRun(mail, false), AT("cl.recovered", {{"n", "3"}}));
    EXPECT_EQ(history(), QStringList{"cleanup | 2 | 1 | " + exported.root()});
    EXPECT_FALSE(left());
}

// A run that came to its end and was cut short while it marked its history is recorded as it
// ended: not as stopped.
TEST_F(CutRun, ARunThatEndedIsRecordedAsItEnded) {
    ASSERT_TRUE(
        Cleanup::RunRecord::markHistory(written, QFileInfo(Paths::history()).size(), false));
    EXPECT_EQ(CleanupModel::settleCutRun(mail, false), AT("cl.recovered", {{"n", "3"}}));
    EXPECT_EQ(history(), QStringList{"cleanup | 2 | 1 | " + exported.root()});
    EXPECT_FALSE(left());
}

// The mail client of a run that quitting stops while it checks the second batch.
class StopsAtTheSecondCheck : public FakeMailClient {
public:
    std::atomic<bool> stopped{false};
    QSet<QString> identityMatchesBatch(const QList<Cleanup::Meta>& metas) override {
        if (++checks_ == 2) stopped = true;
        return OutlookGateway::identityMatchesBatch(metas);
    }

private:
    int checks_ = 0;
};

// The batch being checked when the stop came was never asked for: nothing of it is written, so
// none of its messages waits for a result and the run cut short there counts no failure.
TEST(StoppedRun, MessagesNeverTriedAreNoFailures) {
    testing_support::clearBase();
    Paths::ensure();
    PlanExport exported(baseDir() + "/Dovane-Export_B/");
    StopsAtTheSecondCheck mail;
    QList<Cleanup::Candidate> candidates;
    for (int i = 1; i <= 50; ++i) {
        const Cleanup::Meta m = PlanExport::meta(QString::number(i));
        exported.add(m);
        mail.add(m, PlanExport::content(m));
        candidates.append(
            {m, PlanExport::content(m).size(), PlanExport::sha(PlanExport::content(m))});
    }
    exported.write();
    ASSERT_TRUE(AddedExports::keep({exported.root()}));
    ASSERT_TRUE(Cleanup::RunRecord::begin({exported.root()}));

    const Cleanup::Execution run = Cleanup::execute(exported.root(), candidates, mail, 25, false,
                                                    [&] { return !mail.stopped; });
    EXPECT_EQ(run.outcome.deleted, 25);
    EXPECT_TRUE(run.outcome.cancelled);
    EXPECT_FALSE(Cleanup::needsRecovery(exported.root()));

    // The program ends before the run's history: the next start records it.
    EXPECT_EQ(CleanupModel::settleCutRun(mail, false), AT("cl.recovered", {{"n", "25"}}));
    EXPECT_EQ(history(),
              (QStringList{"cleanup | 25 | 0 | " + exported.root(), "canceled | cleanup |  | "}));
}

} // namespace
