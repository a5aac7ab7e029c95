// A real export's messages removed through the real stand-in engine, with the program and the
// engine both killed in the middle of the removal: recovery settles every message by asking the
// engine, the invariants hold, and a second run finishes the job.
#include "engine/RunLock.h"
#include "export/Exporter.h"
#include "foundation/Paths.h"
#include "freespace/CleanupFiles.h"
#include "freespace/EngineGateway.h"
#include "freespace/Recovery.h"
#include "freespace/RemovalRun.h"
#include "tests/freespace/StandInExport.h"
#include "tests/freespace/harness/CrashHarness.h"
#include "tests/support/QtPrinters.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>

namespace fx = mailbox_fixture;
using testing_support::baseDir;

namespace {

using mailbox_fixture::kSpring;

class RemovalStandIn : public StandInExport {};

TEST_F(RemovalStandIn, KilledInTheMiddleOfTheRemovalThenRecovered) {
    // Eight messages fit in one slice of 25, so the kill falls inside a single batch.
    for (int i = 0; i < 8; ++i)
        fx::message("work", "", QString("%1.M%1.h:2,S").arg(i), kSpring);
    learnIds();
    const QString dest = exportFolders({"work/Inbox"});
    ASSERT_FALSE(dest.isEmpty());
    // Taken before the removal, as the state that the later invariant checks compare with.
    const crash::Mailbox original = standInMailbox();
    const QList<Cleanup::Candidate> candidates =
        Cleanup::plan(dest, {false, false, 0}, QDateTime::currentDateTime(), true).eligible;
    ASSERT_EQ(candidates.size(), 8);

    const QString violations = baseDir() + "/violations.txt";
    crash::KillSwitch files;
    // The engine hangs after three messages, so the kill comes at a known point with the call
    // still unanswered.
    faults("clean-delete\thang-after\t3\n");
    {
        // A forked child lets the program die in the middle of the call while the test itself
        // lives on.
        crash::ForkedChild program([&] {
            EngineGateway engine;
            crash::AssertingGateway gateway(engine, dest, files, violations);
            Cleanup::execute(dest, candidates, gateway, 25);
        });
        // Polls for up to 60 seconds. The assertion after it tells the awaited state from an
        // expired deadline.
        QDeadlineTimer deadline(60000);
        while (inDeletedItems() < 3 && !deadline.hasExpired())
            QThread::msleep(20);
        ASSERT_EQ(inDeletedItems(), 3);
        program.kill();
        EXPECT_EQ(crash::endingText(program.wait()), "killed");
    }
    // The engine is a separate process and has to be killed as well.
    ASSERT_TRUE(killEngine());
    // Otherwise the next engine would read the same fault and hang again.
    ASSERT_TRUE(QFile::remove(fx::root() + "/standin-faults.tsv"));

    EngineGateway engine;
    EXPECT_TRUE(Cleanup::needsRecovery(dest));
    EXPECT_EQ(Cleanup::recover(dest, engine), 8);
    EXPECT_FALSE(Cleanup::needsRecovery(dest));
    // All 8 were left pending. The three found moved become deleted, and the five still in place
    // become failed.
    EXPECT_EQ(statuses(dest), (QStringList{"deleted", "deleted", "deleted", "failed", "failed",
                                           "failed", "failed", "failed"}));
    EXPECT_EQ(crash::afterRemoval({dest}, original, engine, standInMailbox, violations),
              QStringList());

    // A later run removes the rest.
    const QList<Cleanup::Candidate> rest =
        Cleanup::plan(dest, {false, false, 0}, QDateTime::currentDateTime(), true).eligible;
    // Failed messages are eligible again and deleted ones are not: 8 - 3 = 5.
    EXPECT_EQ(rest.size(), 5);
    crash::AssertingGateway gateway(engine, dest, files, violations);
    const Cleanup::Execution e = Cleanup::execute(dest, rest, gateway, 25);
    ASSERT_EQ(e.error, std::nullopt);
    EXPECT_EQ(e.outcome.deleted, 5);
    EXPECT_EQ(inDeletedItems(), 8);
    // One status per message, so the five earlier failures are superseded by the new results.
    EXPECT_EQ(statuses(dest), QStringList(8, "deleted"));
    EXPECT_EQ(crash::afterRemoval({dest}, original, engine, standInMailbox, violations),
              QStringList());
}

} // namespace
