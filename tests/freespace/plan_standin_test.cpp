// Planning an export that the real stand-in engine made and the program finished, with the
// mail client's answers about presence coming from the stand-in too.
#include "freespace/EngineGateway.h"
#include "freespace/MultiPlan.h"
#include "tests/freespace/StandInExport.h"

#include <QFile>

namespace fx = mailbox_fixture;
using Cleanup::Reason;

namespace {

using mailbox_fixture::kSpring;

using PlanStandInExport = StandInExport;

TEST_F(PlanStandInExport, EligibleAndExcludedByReason) {
    const QDateTime now = QDateTime::currentDateTime();
    fx::message("work", "", "1.M1.h:2,S", kSpring);
    fx::message("work", "", "2.M2.h:2,", kSpring);                       // unread
    fx::message("work", "", "3.M3.h:2,FS", kSpring);                     // flagged
    // Dated relative to now, so it stays two days old whenever the test runs, unlike the fixed
    // date of the others.
    fx::message("work", "", "4.M4.h:2,S", now.addDays(-2));              // too recent
    fx::message("work", "", "5.M5.h:2,S", kSpring);                      // its copy changes
    const QString gone = fx::message("work", "", "6.M6.h:2,S", kSpring); // deleted by the user
    fx::message("work", "", "7.M7.h:2,S", kSpring);                      // removed before
    fx::message("work", ".Projects", "8.M8.h:2,S", kSpring);
    learnIds();
    const QString dest = exportFolders({"work/Inbox", "work/Projects"});
    ASSERT_FALSE(dest.isEmpty());

    const QString changed = dest + exportedPath(dest, mid("5.M5.h"));
    QByteArray bytes = testing_support::readFile(changed);
    // Overwriting one byte in place keeps the file's length, so only its content tells the copy
    // from the exported one.
    bytes[bytes.size() - 3] = 'X';
    testing_support::writeFile(changed, bytes);
    ASSERT_TRUE(QFile::remove(gone));
    Cleanup::LedgerRow removed;
    removed.batch = removed.time = "2026-01-01 10:00:00";
    removed.status = Cleanup::Status::deleted;
    // The row takes its metadata from the export itself, so it names message 7 exactly as planning
    // will read it.
    removed.meta = Cleanup::readMeta(dest).value(exportedPath(dest, mid("7.M7.h")));
    ASSERT_TRUE(Cleanup::appendLedger(dest, {removed}));

    const Cleanup::MultiPlan planned = Cleanup::planAll({dest}, {}, now, true);
    // Eight less 2, 3, 4, 5 and 7; message 6 still counts because its exported copy is intact.
    EXPECT_EQ(planned.plan.eligible.size(), 3); // 1, 6 and 8 until the mail client is asked
    EngineGateway gateway;
    Cleanup::PresenceCache cache(7200);
    const Cleanup::Presence checked = Cleanup::dropMissing(planned.plan, gateway, cache);
    EXPECT_TRUE(checked.complete);

    QStringList eligible;
    for (const Cleanup::Candidate& c : checked.plan.eligible)
        eligible.append(c.meta.outlookID);
    // Both lists are sorted, so the order of the plan does not matter.
    eligible.sort();
    QStringList expected{mid("1.M1.h"), mid("8.M8.h")};
    expected.sort();
    EXPECT_EQ(eligible, expected);
    QMap<QString, QString> reasons; // Outlook id -> reason
    const QHash<QString, Cleanup::Meta> metas = Cleanup::readMeta(dest);
    for (const Cleanup::Exclusion& x : checked.plan.excluded)
        reasons.insert(metas.value(x.path).outlookID, Cleanup::reasonText(x.reason));
    // Comparing whole maps also catches an unexpected exclusion, such as 1 or 8.
    EXPECT_EQ(reasons, (QMap<QString, QString>{{mid("2.M2.h"), "unread"},
                                               {mid("3.M3.h"), "flagged"},
                                               {mid("4.M4.h"), "too-recent"},
                                               {mid("5.M5.h"), "hash-changed"},
                                               {mid("6.M6.h"), "not-in-outlook"},
                                               {mid("7.M7.h"), "already-deleted"}}));
    EXPECT_TRUE(planned.rootOf.contains(mid("8.M8.h")));
}

} // namespace
