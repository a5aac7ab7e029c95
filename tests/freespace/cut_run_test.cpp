// A removal run cut short by the program's end left its record: what it did is read back from the
// ledger rows written since it began, written to the history once as a stopped run's, and told;
// while the mail client leaves a message without its result, the history waits, unless the
// caller must finish now.
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "freespace/RunRecord.h"
#include "tests/freespace/FakeMailClient.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/TestHome.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Cleanup::Status;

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
        // A run before this one: its rows are not this run's.
        ASSERT_TRUE(exported.record(metas[0], Status::deleted, "2026-02-01 10:00:00"));
        ASSERT_TRUE(Cleanup::RunRecord::begin({exported.root()}));
        // The cut run: one moved, one that failed, one moved whose result was never written.
        ASSERT_TRUE(exported.record(metas[1], Status::pending));
        ASSERT_TRUE(exported.record(metas[1], Status::deleted));
        ASSERT_TRUE(exported.record(metas[2], Status::failed));
        ASSERT_TRUE(exported.record(metas[3], Status::pending));
        mail.messages[metas[1].outlookID].trashed = true;
        mail.messages[metas[3].outlookID].trashed = true;
    }

    static QStringList history() {
        QStringList out;
        for (const HistoryEvent& e : History::read())
            out.append(QStringList{e.type, e.a, e.b, e.c}.join(" | "));
        return out;
    }
    QStringList stoppedRun(int deleted, int failed) const {
        return {"cleanup | " + QString::number(deleted) + " | " + QString::number(failed) + " | " +
                    exported.root(),
                "canceled | cleanup |  | "};
    }

    PlanExport exported{testing_support::baseDir() + "/Dovane-Export_A/"};
    QList<Cleanup::Meta> metas;
    FakeMailClient mail;
};

TEST_F(CutRun, ItsHistoryIsWrittenOnceEveryMessageHasItsResult) {
    mail.unansweredExistsQuestions = {1};
    EXPECT_EQ(CleanupModel::settleCutRun(mail, false),
              AT("cl.recovered.pending", {{"n", "2"}, {"p", "1"}}));
    EXPECT_EQ(history(), QStringList()) << "it waits for the message left without its result";
    ASSERT_TRUE(Cleanup::RunRecord::left());

    EXPECT_EQ(CleanupModel::settleCutRun(mail, false), AT("cl.recovered", {{"n", "3"}}));
    EXPECT_EQ(history(), stoppedRun(2, 1));
    EXPECT_FALSE(Cleanup::RunRecord::left());

    EXPECT_EQ(CleanupModel::settleCutRun(mail, true), std::nullopt);
    EXPECT_EQ(history(), stoppedRun(2, 1)) << "recorded once";
}

TEST_F(CutRun, FinishingNowRecordsWhatIsKnown) {
    mail.unansweredExistsQuestions = {1};
    EXPECT_EQ(CleanupModel::settleCutRun(mail, true),
              AT("cl.recovered.pending", {{"n", "2"}, {"p", "1"}}));
    EXPECT_EQ(history(), stoppedRun(1, 1));
    EXPECT_FALSE(Cleanup::RunRecord::left());
}

// The record's lines that cannot be what the run wrote are left out.
TEST_F(CutRun, DamagedRecordLinesAreLeftOut) {
    const QString record = Paths::support() + "cleanup-run.tsv";
    for (const QByteArray& lines :
         {QByteArray("no tab\n"), QByteArray("relative\t0\n"), QByteArray("/x/\t-4\n"),
          QByteArray("/x/\t12\textra\n"), QByteArray("/x/\tmany\n"), QByteArray("history\t\n")}) {
        SCOPED_TRACE(lines.toStdString());
        testing_support::writeFile(record, lines);
        EXPECT_EQ(Cleanup::RunRecord::left(), Cleanup::RunRecord::Left{});
    }
    testing_support::writeFile(record, "/x/\t12\nhistory\t300\n");
    EXPECT_EQ(Cleanup::RunRecord::left(), (Cleanup::RunRecord::Left{{{"/x/", 12}}, 300}));
}

// Cut short between its history lines and the end of its record, the run is not recorded twice.
TEST_F(CutRun, AHistoryWrittenBeforeTheCutIsNotWrittenAgain) {
    ASSERT_TRUE(Cleanup::RunRecord::markHistory(QFileInfo(Paths::history()).size()));
    ASSERT_TRUE(History::append("cleanup", "2", "1", exported.root()));
    EXPECT_EQ(CleanupModel::settleCutRun(mail, false), AT("cl.recovered", {{"n", "3"}}));
    EXPECT_EQ(history(), QStringList{"cleanup | 2 | 1 | " + exported.root()});
    EXPECT_FALSE(Cleanup::RunRecord::left());
}

} // namespace
