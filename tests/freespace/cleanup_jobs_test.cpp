// The controller's jobs and what they keep out: removal cannot be turned off under a run, a reset
// of the flow neither clears `busy` while a job works nor shows a review prepared across it, a
// run whose later batch cannot be written ahead keeps what its earlier batches did, and a purge
// or review that cannot work on an export says why.
#include "foundation/History.h"
#include "foundation/Texts.h"
#include "freespace/CleanupFiles.h"
#include "freespace/WriterLock.h"
#include "platform/AlertsDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "tests/freespace/ControllerFixture.h"
#include "tests/freespace/harness/KillSwitch.h"
#include "tests/support/EventWait.h"

#include <sys/stat.h>

namespace {

using Stage = CleanupModel::Stage;
using testing_support::waitUntil;

class Jobs : public ControllerTest {
protected:
    // The export `name` of `count` messages, reviewed from its plan and confirmed.
    QList<Cleanup::Meta> runStarted(const QString& name, int count) {
        const QList<Cleanup::Meta> metas = makeExport(name, 1000, count);
        model->reviewPlanned(Cleanup::planAll({exportRoot(name)}, {false, false, 0},
                                              QDateTime::currentDateTime(), true),
                             work, gmail);
        alerts.script = {{1, {}}};
        model->confirmAndRun();
        EXPECT_EQ(model->stage(), Stage::running);
        return metas;
    }
    bool ended() {
        return waitUntil([&] { return model->stage() == Stage::done && !model->busy(); }, 60000);
    }
    static QStringList history(const QString& type) {
        QStringList out;
        for (const HistoryEvent& e : History::read())
            if (e.type == type) out.append(QStringList{e.a, e.b, e.c}.join(" | "));
        return out;
    }

    const CleanupModel::AccountMap gmail{{"Work", "imap.gmail.com"}};
    platform::AlertsDouble alerts;
    platform::KeepAwakeDouble awake;
};

TEST_F(Jobs, RemovalCannotBeTurnedOffWhileItsRunIsUnderWay) {
    mail->hold(1);
    runStarted("A", 3);
    ASSERT_TRUE(waitUntil([&] { return mail->reached(); }, 60000));
    model->turnOff();
    EXPECT_TRUE(model->enabled());
    EXPECT_EQ(model->error(), AT("cl.off.busy"));
    EXPECT_EQ(State::get("cleanupOn"), "1");
    model->resetFlow(); // the run keeps its flow
    EXPECT_EQ(model->stage(), Stage::running);
    EXPECT_TRUE(model->working());

    mail->open();
    ASSERT_TRUE(ended());
    EXPECT_EQ(model->outcome()->deleted, 3);
    model->turnOff();
    EXPECT_FALSE(model->enabled());
    EXPECT_EQ(model->stage(), Stage::pick);
    EXPECT_EQ(State::get("cleanupOn"), "0");
}

TEST_F(Jobs, AResetWhileAReviewIsPreparedKeepsItBusyAndShowsNothing) {
    makeExport("A", 1000, 2);
    mail->hold(1); // the review's comparison with the mail client waits
    bool shown = false;
    model->review(work, [&] { shown = true; });
    ASSERT_TRUE(waitUntil([&] { return mail->reached(); }, 60000));
    model->resetFlow();
    EXPECT_TRUE(model->busy());
    EXPECT_TRUE(model->working());

    mail->open();
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, 60000));
    EXPECT_FALSE(model->working());
    EXPECT_FALSE(shown);
    EXPECT_EQ(model->stage(), Stage::pick);
    EXPECT_EQ(model->plan(), std::nullopt);
    EXPECT_TRUE(model->prepared().has_value()); // the reading is kept for the next review
}

TEST_F(Jobs, AWriteAheadErrorKeepsWhatTheRootsEarlierBatchesDid) {
    crash::KillSwitch files(false);
    // The second batch's pending rows cannot be written: the disk is full.
    files.arm({{"DELETED.csv", ",\"pending\",", 2}, crash::Action::failWrite, 0, ENOSPC});
    runStarted("A", 30); // batches of 25 and 5
    ASSERT_TRUE(ended());
    const QString root = exportRoot("A");
    EXPECT_EQ(model->error(), AT("cl.err.run"));
    EXPECT_EQ(model->outcome()->deleted, 25);
    EXPECT_EQ(model->movedByRoot().value(root).size(), 25);
    EXPECT_EQ(history("cleanup"), QStringList{"25 | 0 | " + root});
}

TEST_F(Jobs, APurgeKeptOutOfAnExportSaysWhyAndRecordsNoPurge) {
    const QList<Cleanup::Meta> metas = makeExport("A", 1000, 2);
    const QString root = exportRoot("A");
    PlanExport records(root);
    for (const Cleanup::Meta& m : metas)
        ASSERT_TRUE(records.record(m, Cleanup::Status::deleted));
    const CleanupModel::RootIds asked{{root, {metas[0].outlookID, metas[1].outlookID}}};

    struct Case {
        const char* name;
        std::function<void()> keepOut;
        Cleanup::Blocked blocked;
    };
    std::unique_ptr<Cleanup::WriterLock> other;
    const Case cases[] = {
        {"another run holds it", [&] { other = std::make_unique<Cleanup::WriterLock>(root); },
         Cleanup::Blocked::busy},
        {"its ledger is a pipe",
         [&] {
             other.reset();
             QFile::remove(root + "DELETED.csv");
             ASSERT_EQ(::mkfifo(QFile::encodeName(root + "DELETED.csv").constData(), 0600), 0);
         },
         Cleanup::Blocked::unreadableLedger},
    };
    for (const Case& c : cases) {
        c.keepOut();
        model->purge(asked);
        ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, 60000)) << c.name;
        EXPECT_EQ(model->error(), CleanupModel::blockedText("cl.purge", c.blocked, {root}))
            << c.name;
        EXPECT_EQ(model->message(), CleanupModel::purgeText(0, 0)) << c.name;
        EXPECT_EQ(history("purge"), QStringList()) << c.name;
    }
}

TEST_F(Jobs, AReviewSaysWhichExportsItCouldNotSettleOrRead) {
    const QList<Cleanup::Meta> a = makeExport("A", 1000, 2);
    const QList<Cleanup::Meta> b = makeExport("B", 2000, 2);
    // An interrupted run left a pending row in A, which another run holds now; B's ledger is a
    // pipe.
    ASSERT_TRUE(PlanExport(exportRoot("A")).record(a[0], Cleanup::Status::pending));
    const Cleanup::WriterLock other(exportRoot("A"));
    ASSERT_TRUE(other.held());
    ASSERT_EQ(::mkfifo(QFile::encodeName(exportRoot("B") + "DELETED.csv").constData(), 0600), 0);

    bool shown = false;
    model->review(work, [&] { shown = true; });
    ASSERT_TRUE(waitUntil([&] { return !model->busy(); }, 60000));
    ASSERT_TRUE(shown);
    EXPECT_EQ(model->message(),
              CleanupModel::blockedText("cl.recovered", Cleanup::Blocked::busy, {exportRoot("A")}));
    EXPECT_EQ(model->error(), CleanupModel::blockedText(
                                  "cl.err", Cleanup::Blocked::unreadableLedger, {exportRoot("B")}));
    // A's other message may go; nothing of B, whose removals are unknown.
    EXPECT_EQ(eligible(model->plan()), 1);
    EXPECT_EQ(model->rootOf().value(a[1].outlookID), exportRoot("A"));
    EXPECT_EQ(Cleanup::readLatest(exportRoot("A")).value(a[0].outlookID).status,
              Cleanup::Status::pending); // left for a review that can settle it
}

} // namespace
