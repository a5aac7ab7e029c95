// Planning an export that the real stand-in engine made and the program finished, with the
// mail client's answers about presence coming from the stand-in too.
#include "freespace/CleanupFiles.h"
#include "freespace/EngineGateway.h"
#include "freespace/MultiPlan.h"
#include "model/FinishExport.h"
#include "tests/engine/EngineFixtures.h"
#include "tests/standin/ExportFixture.h"

#include <QDir>
#include <QFile>

namespace fx = mailbox_fixture;
using Cleanup::Reason;

namespace {

const QDateTime kSpring(QDate(2023, 4, 10), QTime(9, 0));

class PlanStandInExport : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        tmp_ =
            std::make_unique<ScopedEnv>("TMPDIR", (testing_support::baseDir() + "/tmp").toUtf8());
        QDir().mkpath(testing_support::baseDir() + "/tmp");
    }
    void TearDown() override {
        tmp_.reset();
        ExportFixture::TearDown();
    }

    // Stages the listed folders with the engine and finishes the export into a destination.
    QString export_() {
        listFolders({"work/Inbox", "work/Projects"});
        const QStringList answer = fields(runExport());
        EXPECT_EQ(answer.value(0), "OK");
        FinishExport::Args a;
        a.stagingRoot = root();
        a.name = QStringLiteral("Dovane-Export_2026-12-16_0700");
        a.expected = a.scopeTotal = answer.value(1).toInt();
        a.dest.path = testing_support::baseDir() + "/Dest";
        QDir().mkpath(a.dest.path);
        FinishExport::Hooks hooks;
        hooks.freeBytes = [](const QString&) { return std::optional<qint64>(); };
        const ExportResult r = FinishExport::run(a, hooks);
        EXPECT_TRUE(r.ok) << r.errorKey.toStdString();
        return r.dest;
    }

    // The message's exported copy, found by its Outlook id in the metadata.
    static QString exportedPath(const QString& root, const QString& outlookID) {
        for (const Cleanup::Meta& m : Cleanup::readMeta(root))
            if (m.outlookID == outlookID) return m.path;
        return {};
    }

private:
    std::unique_ptr<ScopedEnv> tmp_;
};

TEST_F(PlanStandInExport, EligibleAndExcludedByReason) {
    const QDateTime now = QDateTime::currentDateTime();
    fx::message("work", "", "1.M1.h:2,S", kSpring);
    fx::message("work", "", "2.M2.h:2,", kSpring);                       // unread
    fx::message("work", "", "3.M3.h:2,FS", kSpring);                     // flagged
    fx::message("work", "", "4.M4.h:2,S", now.addDays(-2));              // too recent
    fx::message("work", "", "5.M5.h:2,S", kSpring);                      // its copy changes
    const QString gone = fx::message("work", "", "6.M6.h:2,S", kSpring); // deleted by the user
    fx::message("work", "", "7.M7.h:2,S", kSpring);                      // removed before
    fx::message("work", ".Projects", "8.M8.h:2,S", kSpring);
    learnIds();
    const QString dest = export_();
    ASSERT_FALSE(dest.isEmpty());

    const QString changed = dest + exportedPath(dest, mid("5.M5.h"));
    QByteArray bytes = testing_support::readFile(changed);
    bytes[bytes.size() - 3] = 'X';
    testing_support::writeFile(changed, bytes);
    ASSERT_TRUE(QFile::remove(gone));
    Cleanup::LedgerRow removed;
    removed.batch = removed.time = "2026-01-01 10:00:00";
    removed.status = Cleanup::Status::deleted;
    removed.meta = Cleanup::readMeta(dest).value(exportedPath(dest, mid("7.M7.h")));
    ASSERT_TRUE(Cleanup::appendLedger(dest, {removed}));

    const Cleanup::MultiPlan planned = Cleanup::planAll({dest}, {}, now, true);
    EXPECT_EQ(planned.plan.eligible.size(), 3); // 1, 6 and 8 until the mail client is asked
    EngineGateway gateway;
    Cleanup::PresenceCache cache(7200);
    const Cleanup::Presence checked = Cleanup::dropMissing(planned.plan, gateway, cache);
    EXPECT_TRUE(checked.complete);

    QStringList eligible;
    for (const Cleanup::Candidate& c : checked.plan.eligible)
        eligible.append(c.meta.outlookID);
    eligible.sort();
    QStringList expected{mid("1.M1.h"), mid("8.M8.h")};
    expected.sort();
    EXPECT_EQ(eligible, expected);
    QMap<QString, QString> reasons; // Outlook id -> reason
    const QHash<QString, Cleanup::Meta> metas = Cleanup::readMeta(dest);
    for (const Cleanup::Exclusion& x : checked.plan.excluded)
        reasons.insert(metas.value(x.path).outlookID, Cleanup::reasonText(x.reason));
    EXPECT_EQ(reasons, (QMap<QString, QString>{{mid("2.M2.h"), "unread"},
                                               {mid("3.M3.h"), "flagged"},
                                               {mid("4.M4.h"), "too-recent"},
                                               {mid("5.M5.h"), "hash-changed"},
                                               {mid("6.M6.h"), "not-in-outlook"},
                                               {mid("7.M7.h"), "already-deleted"}}));
    EXPECT_TRUE(planned.rootOf.contains(mid("8.M8.h")));
}

} // namespace
