// The free-space controller's removal run and purge over real exports, through the real stand-in
// engine: root by root, a stop between roots, a run that cannot write its ledger, a content
// alert, what may be purged, and the purge.
#include "export/AddedExports.h"
#include "export/ExportAccounts.h"
#include "export/ExportAdmin.h"
#include "foundation/ErrorLog.h"
#include "foundation/History.h"
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "freespace/CleanupWal.h"
#include "freespace/Recovery.h"
#include "freespace/RestoreRun.h"
#include "freespace/WriterLock.h"
#include "model/Model.h"
#include "platform/AlertsDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "tests/freespace/StandInExport.h"
#include "tests/support/EventWait.h"

#include <QSignalSpy>
#include <QTest>

#include <signal.h>

namespace fx = mailbox_fixture;
using Stage = CleanupModel::Stage;

namespace {

const CleanupModel::AccountMap kGmail{{"Lucru", "imap.gmail.com"}};

class RunStandIn : public StandInExport {
protected:
    void SetUp() override {
        StandInExport::SetUp();
        fx::account("work", "Lucru", "imap", "imap.gmail.com");
        model.turnOn();
    }

    // `n` read messages of years ago in the folder `dir` ("" for the Inbox).
    static void deliver(const QString& dir, const QString& prefix, int n) {
        for (int i = 0; i < n; ++i)
            fx::message("work", dir, QString("%1%2.M.h:2,S").arg(prefix).arg(i),
                        fx::kSpring.addDays(i));
    }

    // An export of each folder list, each into a destination of its own.
    QStringList exportEach(const QList<QStringList>& folders) {
        learnIds();
        QStringList roots;
        for (const QStringList& f : folders)
            roots.append(exportFolders(f, "Dest" + QString::number(roots.size())));
        return roots;
    }

    // An export of the Inbox with `inbox` messages, then one of Projects with `projects`,
    // reviewed in that order.
    QStringList inboxThenProjects(int inbox, int projects) {
        fx::folder("work", ".Projects");
        deliver("", "a", inbox);
        deliver(".Projects", "p", projects);
        const QStringList roots = exportEach({{"work/Inbox"}, {"work/Projects"}});
        review(roots);
        return roots;
    }

    void review(const QStringList& roots, const QString& type = "imap") {
        review(roots, type, model);
    }
    static void review(const QStringList& roots, const QString& type, CleanupModel& to) {
        const Cleanup::MultiPlan mp =
            Cleanup::planAll(roots, {false, false, 0}, QDateTime::currentDateTime(), true);
        to.reviewPlanned(mp, {{"Lucru", type}}, kGmail);
    }

    // An export of the Inbox with `n` messages, added by hand so that the lists know it, every
    // message of it moved out by a run; its root.
    QString movedOut(int n) {
        deliver("", "a", n);
        const QStringList roots = exportEach({{"work/Inbox"}});
        EXPECT_EQ(AddedExports::add(roots[0], {}).kind, AddedExports::Result::Kind::added);
        review(roots);
        EXPECT_TRUE(started());
        EXPECT_TRUE(ended());
        return roots[0];
    }

    // Confirms, and notes every progress step that came after the run's end.
    bool started() {
        alerts.script = {{1, {}}};
        QSignalSpy answered(&model, &CleanupModel::runAnswered);
        QObject::connect(&model, &CleanupModel::doneChanged, &model, [this] {
            if (model.stage() == Stage::done) ++lateProgress;
        });
        model.confirmAndRun();
        return answered.count() == 1 && answered[0][0].toBool() && model.stage() == Stage::running;
    }
    bool ended() {
        return QTest::qWaitFor([&] { return model.stage() == Stage::done; }, 120000);
    }
    bool purged(const CleanupModel::RootIds& byRoot) {
        model.purge(byRoot);
        return model.busy() && QTest::qWaitFor([&] { return !model.busy(); }, 120000);
    }

    static QStringList history(const QString& type) {
        QStringList out;
        for (const HistoryEvent& e : History::read())
            if (e.type == type) out.append(QStringList{e.a, e.b, e.c, e.d}.join(" | "));
        return out;
    }
    static QString line(const QString& root, int a, int b) {
        return QStringList{QString::number(a), QString::number(b), root,
                           ExportAccounts::fromDisk(root).join(", ")}
            .join(" | ");
    }
    // The application model's controller runs the roots' messages, with its engine stopped for
    // good in the middle of its first removal.
    void runUnder(Model& app, const QStringList& roots, const QByteArray& faultLines) {
        CleanupModel& cleanup = *app.cleanup();
        cleanup.turnOn();
        review(roots, "imap", cleanup);
        faults(faultLines);
        alerts.script = {{1, {}}};
        cleanup.confirmAndRun();
        ASSERT_EQ(cleanup.stage(), Stage::running);
        ASSERT_TRUE(testing_support::waitUntil([] { return inDeletedItems() == 1; }, 60000));
    }
    static int begun(const QString& root) {
        return testing_support::readFile(root + Cleanup::walFile).count("\"begin\",");
    }
    static QStringList sorted(QStringList ids) {
        ids.sort();
        return ids;
    }

    platform::AlertsDouble alerts;
    platform::KeepAwakeDouble awake;
    CleanupModel model;
    int lateProgress = 0;
};

TEST_F(RunStandIn, EachExportRootIsRunInTurnThenWhatMovedIsPurged) {
    fx::folder("work", ".Projects");
    deliver("", "a", 3);
    deliver(".Projects", "p", 2);
    const QStringList roots = exportEach({{"work/Projects"}, {"work/Inbox"}});
    ASSERT_EQ(roots.size(), 2);
    review({roots[1], roots[0]});
    ASSERT_EQ(model.picked().chosen.size(), 5);

    ASSERT_TRUE(started());
    EXPECT_EQ(awake.held(), 1);
    ASSERT_TRUE(ended());
    ASSERT_TRUE(model.outcome().has_value());
    EXPECT_EQ(model.outcome()->deleted, 5);
    EXPECT_EQ(model.outcome()->failed, 0);
    EXPECT_FALSE(model.outcome()->cancelled);
    EXPECT_EQ(model.error(), std::nullopt);
    EXPECT_EQ(model.done(), 5);
    EXPECT_EQ(model.total(), 5);
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(lateProgress, 0);
    EXPECT_EQ(inDeletedItems(), 5);
    // Root by root in the order of the chosen messages, each with its export's accounts.
    EXPECT_FALSE(ExportAccounts::fromDisk(roots[0]).isEmpty());
    EXPECT_EQ(history("cleanup"), (QStringList{line(roots[1], 3, 0), line(roots[0], 2, 0)}));
    EXPECT_EQ(history("canceled"), QStringList());
    ASSERT_EQ(model.movedByRoot().keys().size(), 2);
    EXPECT_EQ(sorted(model.movedByRoot().value(roots[1])),
              sorted(model.outcome()->deletedIDs.mid(0, 3)));
    EXPECT_EQ(model.movedByRoot().value(roots[0]).size(), 2);
    EXPECT_EQ(model.movedCount(), 5);
    EXPECT_EQ(awake.held(), 0);

    ASSERT_TRUE(purged(model.movedByRoot()));
    EXPECT_EQ(model.message(), CleanupModel::purgeText(5, 0));
    EXPECT_EQ(inDeletedItems(), 0);
    EXPECT_EQ(statuses(roots[0]), QStringList(2, "purged"));
    EXPECT_EQ(statuses(roots[1]), QStringList(3, "purged"));
    const QStringList purges{QString("2 | 0 | %1 | ").arg(roots[0]),
                             QString("3 | 0 | %1 | ").arg(roots[1])};
    EXPECT_EQ(history("purge"), purges); // sorted by root
    EXPECT_EQ(model.movedCount(), 5);    // kept; a second purge finds nothing still deleted
    ASSERT_TRUE(purged(model.movedByRoot()));
    EXPECT_EQ(model.message(), CleanupModel::purgeText(0, 0));
    EXPECT_EQ(awake.reasons(), (QStringList{"Free up Dovane în curs", "Free up Dovane: eliberare",
                                            "Free up Dovane: eliberare"}));
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(RunStandIn, MovedMessagesOfAccountsThatMayNotPurgeAreNotOffered) {
    deliver("", "a", 2);
    const QStringList roots = exportEach({{"work/Inbox"}});
    review(roots, "exchange");
    ASSERT_TRUE(started());
    ASSERT_TRUE(ended());
    EXPECT_EQ(model.outcome()->deleted, 2);
    EXPECT_EQ(model.movedByRoot(), CleanupModel::RootIds());
    EXPECT_EQ(model.movedCount(), 0);
}

TEST_F(RunStandIn, AStopDuringTheFirstRootLeavesTheSecondUntouched) {
    const QStringList roots = inboxThenProjects(3, 2);
    faults("clean-delete\thang-after\t1\n"); // the first removal stops after one message
    ASSERT_TRUE(started());
    ASSERT_TRUE(QTest::qWaitFor([] { return inDeletedItems() == 1; }, 60000));
    model.stop();
    ASSERT_TRUE(killEngine()); // the removal under way ends
    ASSERT_TRUE(ended());
    EXPECT_TRUE(model.outcome()->cancelled);
    EXPECT_EQ(model.outcome()->deleted, 1);
    EXPECT_EQ(model.outcome()->failed, 2);
    EXPECT_EQ(history("cleanup"), QStringList{line(roots[0], 1, 2)});
    EXPECT_EQ(history("canceled"), QStringList{"cleanup |  |  | "});
    EXPECT_EQ(Cleanup::ledgerSize(roots[1]), 0);
    EXPECT_EQ(inDeletedItems(), 1);
    EXPECT_EQ(model.movedByRoot().value(roots[0]).size(), 1);
    EXPECT_EQ(awake.held(), 0);
}

// Quitting during a run: the removal under way ends with its engine, no further batch or export
// starts, and nothing of the run outlives the model for long.
TEST_F(RunStandIn, QuittingStopsTheRunBeforeItsNextBatch) {
    fx::folder("work", ".Projects");
    deliver("", "a", 3);
    deliver(".Projects", "p", 2);
    const QStringList both = exportEach({{"work/Inbox"}, {"work/Projects"}});
    auto app = std::make_unique<Model>();
    runUnder(*app, both, "clean-delete\thang-after\t1\n");
    // The engine stops for good after its first message and says which process it is.
    const QString hung = fx::root() + "/standin-hung.txt";
    ASSERT_TRUE(testing_support::waitUntil([&] { return QFile::exists(hung); }, 60000));
    const pid_t engine = pid_t(testing_support::readFile(hung).trimmed().toLongLong());
    ASSERT_GT(engine, 0);
    app->cancelAll();
    app.reset();
    EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
    EXPECT_EQ(inDeletedItems(), 1);
    EXPECT_EQ(begun(both[0]), 1);
    EXPECT_EQ(Cleanup::ledgerSize(both[1]), 0);
    // Ended and reaped with the model: no process of that number is left.
    EXPECT_NE(::kill(engine, 0), 0);
}

// A batch that quitting left without the mail client's answer is settled by the next review.
TEST_F(RunStandIn, ABatchQuittingLeftOpenIsSettledByTheNextReview) {
    deliver("", "a", 3);
    const QStringList roots = exportEach({{"work/Inbox"}});
    ASSERT_EQ(AddedExports::add(roots[0], {}).kind, AddedExports::Result::Kind::added);
    auto app = std::make_unique<Model>();
    runUnder(*app, roots, "clean-delete\thang-after\t1\n");
    faults("clean-check\trefuse\tbusy\n"); // what left, the mail client no longer says
    app->cancelAll();
    app.reset();
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
    ASSERT_EQ(Cleanup::WAL::unfinished(roots[0]).size(), 1);

    faults("");
    bool shown = false;
    model.review({{"Lucru", "imap"}}, [&] { shown = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return !model.busy(); }, 120000));
    ASSERT_TRUE(shown);
    EXPECT_EQ(model.message(), AT("cl.recovered", {{"n", "3"}}));
    EXPECT_EQ(statuses(roots[0]), (QStringList{"deleted", "failed", "failed"}));
    EXPECT_FALSE(Cleanup::needsRecovery(roots[0]));
}

// Messages a run moved, put back by a restore: the done page no longer tells what holds and gives
// way to the pick stage; a summary counted before a restore is dropped until it is checked again.
TEST_F(RunStandIn, ARestoreEndsTheDonePageOfWhatItPutBackAndTheSummaryBeforeIt) {
    const QString root = movedOut(3);
    ASSERT_EQ(model.outcome()->deleted, 3);
    const QList<Cleanup::LedgerRow> moved = Cleanup::latest(Cleanup::readLedger(root)).values();
    RestoreRun& restore = RestoreRun::shared();
    const auto restored = [&](const QList<Cleanup::LedgerRow>& rows) {
        if (!restore.start(root, rows)) return false;
        const bool ended =
            QTest::qWaitFor([&] { return restore.phase() == RestoreRun::Phase::finished; }, 120000);
        restore.close();
        return ended;
    };
    QSignalSpy changed(&model, &CleanupModel::recordsChanged);
    ASSERT_TRUE(restored(moved.mid(0, 1)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.stage() == Stage::pick; }, 10000));
    EXPECT_EQ(model.outcome(), std::nullopt);

    const CleanupModel::AccountMap types{{"Lucru", "imap"}};
    const auto eligible = [&] {
        model.loadSummary(types);
        return QTest::qWaitFor([&] { return model.readyToChoose(); }, 120000)
                   ? model.summary()->eligible.size()
                   : -1;
    };
    EXPECT_EQ(eligible(), 1);
    ASSERT_TRUE(restored(moved.mid(1)));
    EXPECT_EQ(model.summary(), std::nullopt);
    EXPECT_EQ(eligible(), 3);
}

// The export a run moved messages from, moved elsewhere through the program: the done page that
// says they are safe in it gives way to the pick stage once the exports are listed again.
TEST_F(RunStandIn, TheDonePageGoesOnceItsExportIsListedElsewhere) {
    const QString root = movedOut(2);
    const auto listed = [&](const QString& root) {
        model.followExports({});
        return QTest::qWaitFor(
            [&] {
                return std::any_of(
                    model.exports().cbegin(), model.exports().cend(),
                    [&](const CleanupModel::ExportRef& e) { return e.root == root; });
            },
            10000);
    };
    ASSERT_TRUE(listed(root));
    EXPECT_EQ(model.stage(), Stage::done);

    const QString elsewhere = testing_support::baseDir() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const ExportAdmin::MoveOutcome out = ExportAdmin::move(root, elsewhere);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    ASSERT_TRUE(listed(out.newRoot));
    EXPECT_EQ(model.stage(), Stage::pick);
    EXPECT_EQ(model.movedByRoot(), CleanupModel::RootIds());
}

TEST_F(RunStandIn, ALedgerThatCannotBeWrittenEndsTheRunAtThatRoot) {
    const QStringList roots = inboxThenProjects(2, 2);
    const Cleanup::WriterLock other(roots[1]); // another run writes the second export
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(started());
    ASSERT_TRUE(ended());
    EXPECT_EQ(model.error(), AT("cl.err.run"));
    EXPECT_EQ(model.outcome()->deleted, 2); // the first root keeps its results
    EXPECT_EQ(history("cleanup"), QStringList{line(roots[0], 2, 0)});
    EXPECT_EQ(model.movedByRoot().keys(), QStringList{roots[0]});
    EXPECT_EQ(statuses(roots[1]), QStringList());
    EXPECT_EQ(inDeletedItems(), 2);
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(RunStandIn, AMessageChangedSinceItsExportStopsTheRunWithItsCode) {
    deliver("", "a", 3);
    const QStringList roots = exportEach({{"work/Inbox"}});
    review(roots);
    // Every message's body changes in the mail client after the export; headers stay.
    for (int i = 0; i < 3; ++i)
        testing_support::writeFile(fx::root() + QString("/work/cur/a%1.M.h:2,S").arg(i),
                                   QString("From: a@example.org\r\nSubject: a%1.M.h:2,S\r\n\r\n"
                                           "another body\r\n")
                                       .arg(i)
                                       .toUtf8());
    ASSERT_TRUE(started());
    ASSERT_TRUE(ended());
    ASSERT_TRUE(model.outcome()->stoppedForContent);
    ASSERT_FALSE(model.outcome()->contentAlerts.isEmpty());
    const Cleanup::ContentAlert first = model.outcome()->contentAlerts.first();
    EXPECT_TRUE(first.subject.startsWith("a")) << first.subject.toStdString();
    EXPECT_EQ(first.folder, "Inbox");
    EXPECT_EQ(model.error(), CleanupModel::contentAlertText(first));
    EXPECT_TRUE(model.error()->contains("(“" + first.subject + "”, in Inbox)"));
    const QList<ErrorLog::Entry> codes = ErrorLog::recent();
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.first().code, "DV-501");
    EXPECT_EQ(codes.first().detail, "Inbox");
    EXPECT_EQ(inDeletedItems(), 0);
    EXPECT_EQ(awake.held(), 0);
}

} // namespace
