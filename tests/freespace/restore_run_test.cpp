// The restore controller: its phases and refusals, passes that stop and go on counting from
// where they stopped, the totals in its history and report lines, keep-awake held per pass, and
// quitting that stops every restore. The passes run the real restore engine through the real
// stand-in engine.
#include "foundation/History.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "freespace/EngineGateway.h"
#include "freespace/Purge.h"
#include "freespace/RemovalRun.h"
#include "freespace/RestoreReport.h"
#include "freespace/RestoreRun.h"
#include "freespace/WriterLock.h"
#include "platform/KeepAwakeDouble.h"
#include "tests/freespace/StandInExport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace fx = mailbox_fixture;
using Phase = RestoreRun::Phase;

namespace {

// A row of an export whose folder does not exist, so a pass over it touches nothing and leaves
// every row.
Cleanup::LedgerRow unwritable(int i) {
    // Each row gets its own path and id from i: 1 gives Lucru/Inbox/1.eml and 101.
    Cleanup::LedgerRow row;
    row.batch = "B1";
    row.time = "2026-12-16T10:00:00";
    row.status = Cleanup::Status::deleted;
    row.meta.path = QString("Lucru/Inbox/%1.eml").arg(i);
    row.meta.outlookID = QString::number(100 + i);
    row.meta.account = "Lucru";
    return row;
}

// The events of one type in the order they were read, each as its three values joined: a pass that
// brought back 50 messages reads "50 | 0 | " and its root.
QStringList history(const QString& type) {
    QStringList out;
    for (const HistoryEvent& e : History::read())
        if (e.type == type) out.append(QStringList{e.a, e.b, e.c}.join(" | "));
    return out;
}

// Runs the event loop for up to two minutes until the pass is over. A timeout gives false, so
// callers assert it before they look at the result.
bool finished(const RestoreRun& run) {
    return QTest::qWaitFor([&] { return run.phase() == Phase::finished; }, 120000);
}

// Drives the controller over a folder that is not there, so passes end with their rows left and
// the phases can be checked without a mailbox. The plain members stand for the app's side:
// modelBusy answers the controller's question, restoring and presented take down what it told the
// app.
class RestoreRunStates : public HomeTest {
protected:
    RestoreRunStates() {
        run.setApp({[this] { return modelBusy; }, [this](bool on) { restoring = on; },
                    [this] { ++presented; }});
    }
    const QString root = testing_support::baseDir() + "/gone/E/";
    platform::KeepAwakeDouble awake;
    RestoreRun run;
    bool modelBusy = false;
    bool restoring = false;
    int presented = 0;
};

// Four refusals: no rows, a busy model, a pass under way, and a finished one not yet closed. The
// first two must leave phase, restoring flag and presentation untouched; the last two must not
// replace the rows of the accepted start.
TEST_F(RestoreRunStates, RefusedStartsChangeNothing) {
    EXPECT_FALSE(run.start(root, {}));
    modelBusy = true;
    EXPECT_FALSE(run.start(root, {unwritable(1)}));
    EXPECT_EQ(run.phase(), Phase::idle);
    EXPECT_FALSE(restoring);
    EXPECT_EQ(presented, 0);

    modelBusy = false;
    ASSERT_TRUE(run.start(root, {unwritable(1)}));
    EXPECT_EQ(run.phase(), Phase::running);
    EXPECT_FALSE(run.start(root, {unwritable(2)})); // while running
    ASSERT_TRUE(finished(run));
    EXPECT_FALSE(run.start(root, {unwritable(2)})); // while finished
    // Still the one row of the accepted start. The restoring flag stays on until close(), while
    // keep-awake was let go with the end of the pass.
    EXPECT_EQ(run.leftCount(), 1);
    EXPECT_TRUE(restoring);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(RestoreRunStates, WithoutRowsOnlyTheMessagesWithoutMetadataAreTold) {
    // The third argument counts messages without metadata. With no rows beside them no pass runs:
    // start() is finished when it returns, and leaves no history event, report line or keep-awake
    // request.
    ASSERT_TRUE(run.start(root, {}, 2));
    EXPECT_EQ(run.phase(), Phase::finished);
    EXPECT_EQ(run.resultText(), AT("ar.restore.noMeta", {{"n", "2"}}));
    EXPECT_TRUE(run.hadProblems());
    EXPECT_TRUE(restoring);
    EXPECT_EQ(history("restore"), QStringList());
    EXPECT_EQ(RestoreReport::latest(root), std::nullopt);
    EXPECT_TRUE(awake.reasons().isEmpty());

    run.stop(); // finished: nothing to stop
    EXPECT_FALSE(run.stopping());
    run.close();
    EXPECT_EQ(run.phase(), Phase::idle);
    EXPECT_FALSE(restoring);
    EXPECT_EQ(run.resultText(), AT("ar.restore.noMeta", {{"n", "2"}})); // kept until next start
    run.stop();                                                         // idle
    EXPECT_FALSE(run.stopping());
    ASSERT_TRUE(run.start(root, {unwritable(1)}));
    EXPECT_EQ(run.resultText(), QString());
    // Waited for, so that the fixture is not torn down under a running pass.
    ASSERT_TRUE(finished(run));
}

TEST_F(RestoreRunStates, APassThatLeftRowsGoesOnOnlyWhileTheModelHasNoJobOfItsOwn) {
    ASSERT_TRUE(run.start(root, {unwritable(1), unwritable(2)}, 1));
    ASSERT_TRUE(finished(run));
    EXPECT_FALSE(run.stopped()); // the folder is gone: no one stopped it
    EXPECT_TRUE(run.resultText().endsWith(AT("ar.restore.missing", {{"n", "2"}, {"p", root}})));
    EXPECT_EQ(run.leftCount(), 2);
    EXPECT_EQ(history("restore"), QStringList{"0 | 0 | " + root});
    const std::optional<RestoreReport::Entry> report = RestoreReport::latest(root);
    ASSERT_TRUE(report.has_value());
    // The two rows left and the one message without metadata; the history event above counts
    // neither.
    EXPECT_EQ(report->total, 3);
    EXPECT_EQ(report->left, 2);
    EXPECT_EQ(report->bad, 1);

    modelBusy = true;
    // Going on is refused while the model is busy, as a start is, but the rows are kept for the
    // next try.
    run.continueRun();
    EXPECT_EQ(run.phase(), Phase::finished);
    modelBusy = false;
    run.continueRun();
    EXPECT_EQ(run.phase(), Phase::running);
    ASSERT_TRUE(finished(run));
    EXPECT_EQ(history("restore").size(), 2);
    EXPECT_EQ(awake.reasons(), QStringList(2, "Restaurare Dovane în curs"));
    EXPECT_EQ(awake.held(), 0);
    EXPECT_FALSE(RestoreActivity::isActive());
}

// A pass kept from its rows is not a stop: the result names the export and the reason, and the
// rows stay to go on with.
TEST_F(RestoreRunStates, APassKeptOutOfItsExportSaysWhyAndIsNoStop) {
    const QString held = testing_support::baseDir() + "/held/E/";
    const QString pipe = testing_support::baseDir() + "/pipe/E/";
    QDir().mkpath(held);
    QDir().mkpath(pipe);
    // A named pipe in the ledger's place: something is there under that name, but not a file that
    // can be read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe + "DELETED.csv").constData(), 0600), 0);
    // Held for the rest of the test, so the pass over this folder finds the export taken.
    const Cleanup::WriterLock other(held);
    ASSERT_TRUE(other.held());
    const struct {
        QString root;
        const char* key;
    } cases[] = {
        {root, "ar.restore.missing"}, {held, "ar.restore.busy"}, {pipe, "ar.restore.ledger"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(run.start(c.root, {unwritable(1), unwritable(2)})) << c.key;
        ASSERT_TRUE(finished(run)) << c.key;
        EXPECT_FALSE(run.stopped()) << c.key;
        EXPECT_EQ(run.leftCount(), 2) << c.key;
        EXPECT_TRUE(run.hadProblems()) << c.key;
        // Nothing was restored, so the text is that of an empty outcome, followed by the reason
        // with both rows counted.
        EXPECT_EQ(run.resultText(), CleanupModel::restoreText({}, 0, 0) + u' ' +
                                        AT(c.key, {{"n", "2"}, {"p", c.root}}))
            << c.key;
        // A finished run refuses to start, so each case is closed before the next.
        run.close();
    }
}

// Runs passes against a mailbox on disk, so what came back is counted in the inbox itself and not
// just in the controller's figures. purgedExport() prepares the export, removed() gives the rows
// to start with, and seen collects the progress a test keeps.
class RestoreRunStandIn : public StandInExport {
protected:
    // An export of `n` messages, all removed and then purged: a restore imports every one.
    QString purgedExport(int n) {
        // Names run m000, m001 and so on, one minute apart, so no two messages share a file name
        // or a time.
        for (int i = 0; i < n; ++i)
            fx::message("work", "", QString("m%1.M.h:2,S").arg(i, 3, 10, QChar('0')),
                        fx::kSpring.addSecs(60 * i));
        learnIds();
        const QString root = exportFolders({"work/Inbox"});
        EngineGateway gateway;
        const QList<Cleanup::Candidate> candidates =
            Cleanup::plan(root, {false, false, 0}, QDateTime::currentDateTime(), true).eligible;
        EXPECT_EQ(candidates.size(), n);
        const Cleanup::Execution e = Cleanup::execute(root, candidates, gateway, 50, false);
        EXPECT_EQ(e.outcome.deleted, n);
        QSet<QString> ids;
        for (const Cleanup::Candidate& c : candidates)
            ids.insert(c.meta.outlookID);
        // Purging follows the removal: while a message is still in Deleted Items, a restore moves
        // it back instead of importing it.
        EXPECT_EQ(Cleanup::purge(root, ids, gateway, gateway).purged, n);
        return root;
    }
    // What a restore starts from: the last row of each message, kept if it still counts as
    // removed.
    static QList<Cleanup::LedgerRow> removed(const QString& root) {
        QList<Cleanup::LedgerRow> rows;
        for (const Cleanup::LedgerRow& row : Cleanup::latest(Cleanup::readLedger(root)))
            if (Cleanup::countsAsRemoved(row.status)) rows.append(row);
        return rows;
    }
    static int inInbox() {
        return int(QDir(fx::root() + "/work/cur").entryList(QDir::Files).size());
    }

    platform::KeepAwakeDouble awake;
    RestoreRun run;
    QList<Cleanup::RestoreProgress> seen;
};

TEST_F(RestoreRunStandIn, AStoppedRestoreGoesOnFromWhereItStoppedWithTotalsOverBothPasses) {
    const QString root = purgedExport(120);
    ASSERT_EQ(inInbox(), 0);
    faults("clean-restore\tstep-delay\t40\n"); // a batch of imports takes a second
    int late = 0;                              // progress shown after a pass ended
    QObject::connect(&run, &RestoreRun::progressChanged, &run, [&] {
        if (!run.progress()) return;
        if (run.phase() == Phase::finished) ++late;
        seen.append(*run.progress());
        // Stopped while its second batch is imported: the pass ends before the third.
        if (run.progress()->done == 25 && !run.stopping()) run.stop();
    });
    ASSERT_TRUE(run.start(root, removed(root)));
    ASSERT_TRUE(finished(run));
    EXPECT_TRUE(run.stopped());
    // A batch is 25 messages. The stop comes at 25 done, with the second batch under way, and that
    // one is completed: 50 are back and 120 - 50 = 70 are left.
    EXPECT_EQ(run.leftCount(), 70);
    EXPECT_EQ(inInbox(), 50);
    EXPECT_EQ(history("restore"), QStringList{"50 | 0 | " + root});
    std::optional<RestoreReport::Entry> report = RestoreReport::latest(root);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->restored, 50);
    EXPECT_EQ(report->left, 70);
    EXPECT_EQ(report->total, 120);
    EXPECT_EQ(RestoreRun::phaseName(seen.last()), "Importing from your export");

    seen.clear();
    run.continueRun();
    // The event loop has not run since continueRun(), so this one progress came from the call
    // itself. It starts at 50 of 120, not at 0 of 70.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first().done, 50);
    EXPECT_EQ(seen.first().total, 120);
    EXPECT_EQ(seen.first().imported, 50);
    ASSERT_TRUE(finished(run));
    EXPECT_FALSE(run.stopped());
    EXPECT_EQ(run.leftCount(), 0);
    EXPECT_FALSE(run.hadProblems());
    EXPECT_EQ(inInbox(), 120);
    EXPECT_EQ(seen.last().done, 120);
    // History has one event per pass with that pass's own count, while the report line adds them
    // up: 50 + 70 = 120.
    EXPECT_EQ(history("restore"), (QStringList{"50 | 0 | " + root, "70 | 0 | " + root}));
    report = RestoreReport::latest(root);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->restored, 120);
    EXPECT_EQ(report->left, 0);
    EXPECT_TRUE(report->complete());
    EXPECT_EQ(run.resultText(), CleanupModel::restoreText({120, 0, 0, {}, {}, false, 0, {}}, 0, 0));
    EXPECT_EQ(late, 0);
    EXPECT_EQ(awake.reasons(), QStringList(2, "Restaurare Dovane în curs"));
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(RestoreRunStandIn, QuittingStopsEveryRestoreBeforeItsNextBatch) {
    const QString root = purgedExport(60);
    faults("clean-restore\tstep-delay\t40\n");
    ASSERT_TRUE(run.start(root, removed(root)));
    EXPECT_TRUE(RestoreActivity::isActive());
    EXPECT_EQ(awake.held(), 1);
    // Called before the event loop runs again. How far the pass gets by then is not fixed, so the
    // checks ask that some rows are left and that the inbox holds exactly the rest of the 60.
    RestoreActivity::stopAll();
    ASSERT_TRUE(finished(run));
    EXPECT_TRUE(run.stopped());
    EXPECT_GT(run.leftCount(), 0);
    EXPECT_FALSE(RestoreActivity::isActive());
    EXPECT_EQ(awake.held(), 0);
    EXPECT_EQ(inInbox(), 60 - run.leftCount());
}

} // namespace
