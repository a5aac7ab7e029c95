// The free-space journeys as a user goes through them in the main window, on the real model and
// the real stand-in engine: a folder of a Gmail account exported through the export screens,
// deleting turned on with its consent, both checks, Choose, the removal of every exported message,
// their purge, then the restore of all of them: each original message back in its folder once.
// Then a removal cut short by quitting, and free space in a session that scanned nothing.
#include "foundation/History.h"
#include "freespace/RestoreRun.h"
#include "freespace/RunRecord.h"
#include "tests/freespace/MailboxContents.h"
#include "tests/ui/FreeSteps.h"
#include "ui/pro/ProOverviewRules.h"
#include "ui/root/QuitGuard.h"

#include <QFile>

namespace {

namespace wf = window_finder;
using free_steps::showing;
using free_steps::text;
using mailbox_contents::messages;
using mailbox_contents::statuses;

class FreeJourney : public FreeJourneyFixture {
protected:
    void SetUp() override {
        FreeJourneyFixture::SetUp();
        mailbox_contents::deliver("", "1.M1.h", "<one@x>", fx::kSpring);
        mailbox_contents::deliver("", "2.M2.h", "<two@x>", fx::kSpring.addDays(1));
        mailbox_contents::deliver("", "3.M3.h", "<three@x>", fx::kSpring.addDays(2));
        Mailbox(fx::root()).save();
    }

    static QStringList consents() {
        QStringList out;
        for (const QByteArray& line :
             testing_support::readFile(CleanupModel::consentLog()).split('\n'))
            if (!line.isEmpty()) out << QString::fromUtf8(line).section(u'\t', 2);
        return out;
    }
};

TEST_F(FreeJourney, ExportedMessagesAreMovedPurgedAndEachRestoredOnce) {
    const QStringList original = messages();
    ASSERT_EQ(original.size(), 3);
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());

    QString root;
    ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
    EXPECT_EQ(text(w, "count"), "3 messages · ✓ Verified twice");
    w.click(w.button(model.t("nav.done")));

    // Deleting is off: the consent gates the button, and the question asks once more.
    ASSERT_NO_FATAL_FAILURE(free_steps::turnOnDeleting(w, alerts_));
    EXPECT_EQ(alertTitles(), QStringList{"Turn on deleting?"});
    EXPECT_EQ(consents(),
              QStringList{"free-space: turned on (backup responsibility and Terms accepted)"});

    // Both checks run, then the summary's tree names the exported folder.
    ASSERT_NO_FATAL_FAILURE(free_steps::reachSummary(w, model));
    QStringList folders;
    for (QQuickItem* name : wf::named(w.content(), "folderName"))
        if (name->isVisible()) folders << name->property("text").toString();
    EXPECT_EQ(folders, QStringList{"Inbox"});

    ASSERT_NO_FATAL_FAILURE(free_steps::chooseForReview(w, model));
    // What the review window offers: every exported message, all chosen.
    QStringList chosen;
    for (const Cleanup::Candidate& c : model.cleanup()->picked().chosen)
        chosen << c.meta.messageID;
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{"<one@x>", "<three@x>", "<two@x>"}));

    // Its Delete button, confirmed.
    ASSERT_NO_FATAL_FAILURE(free_steps::deleteChosen(w, model, alerts_));
    EXPECT_TRUE(text(w, "moved").startsWith("3 messages moved out of Outlook"))
        << text(w, "moved").toStdString();
    EXPECT_FALSE(showing(w, "failed"));
    EXPECT_FALSE(showing(w, "skipped"));
    EXPECT_EQ(statuses(root), QStringList(3, "deleted"));
    for (const QString& line : messages())
        EXPECT_FALSE(line.startsWith("Inbox | ")) << line.toStdString();

    // Freeing the space now, confirmed.
    alerts_.script = {{1, {}}};
    w.click(w.item("purge"));
    EXPECT_EQ(alertTitles().last(), "Delete 3 messages for good from Deleted Items?");
    ASSERT_TRUE(w.reach([&] { return text(w, "messageLine") == CleanupModel::purgeText(3, 0); }))
        << model.cleanup()->error().value_or("").toStdString();
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(statuses(root), QStringList(3, "purged"));

    // Everything restored: each message back in its folder exactly once, and the ledger says so.
    RestoreRun& restore = RestoreRun::shared();
    ASSERT_TRUE(restore.start(root, Cleanup::latest(Cleanup::readLedger(root)).values()));
    ASSERT_TRUE(w.reach([&] { return restore.phase() == RestoreRun::Phase::finished; }));
    EXPECT_EQ(messages(), original);
    EXPECT_EQ(statuses(root), QStringList(3, "restored"));
    restore.close();
    // Back in Outlook, they are no longer told as moved out nor offered for deleting for good:
    // the done page gives way to the pick stage, which checks anew.
    EXPECT_TRUE(w.reach([&] { return model.cleanup()->stage() == CleanupModel::Stage::pick; }));
    EXPECT_EQ(model.cleanup()->movedCount(), 0);
    EXPECT_TRUE(w.reach([&] { return model.cleanup()->readyToChoose(); }));
    window_finder::settle(w.window());
    EXPECT_FALSE(showing(w, "freeDone"));

    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

// A removal run of three batches, the program quit by its user in the middle of it: the run
// records its own end before the program ends, and the history says what moved, as for a run the
// user stopped; the export's ledger and the mailbox agree, and the next start finds no run left
// to record.
class FreeQuit : public FreeJourneyFixture {
protected:
    void SetUp() override {
        FreeJourneyFixture::SetUp();
        for (int i = 1; i <= 60; ++i)
            mailbox_contents::deliver("", QString("%1.M%1.h").arg(i), QString("<m%1@x>").arg(i),
                                      fx::kSpring.addDays(i));
        Mailbox(fx::root()).save();
    }

    static int lines(const QString& start) {
        int n = 0;
        for (const QString& line : messages())
            n += line.startsWith(start) ? 1 : 0;
        return n;
    }
};

TEST_F(FreeQuit, QuittingDuringARemovalRecordsTheStoppedRun) {
    QString root;
    {
        Model model;
        JourneyWindow w(model);
        ASSERT_TRUE(w.shown());
        ASSERT_NO_FATAL_FAILURE(free_steps::exportInbox(w, model, root));
        w.click(w.button(model.t("nav.done")));
        ASSERT_NO_FATAL_FAILURE(free_steps::turnOnDeleting(w, alerts_));
        ASSERT_NO_FATAL_FAILURE(free_steps::reachSummary(w, model));
        ASSERT_NO_FATAL_FAILURE(free_steps::chooseForReview(w, model));
        // Each batch's removal takes a while, so the user can quit while the second one runs.
        faults("clean-delete\tstep-delay\t100\n");
        alerts_.script = {{1, {}}};
        model.cleanup()->confirmAndRun();
        ASSERT_TRUE(w.reach([&] { return model.cleanup()->done() >= 25; }));
        ASSERT_EQ(model.cleanup()->stage(), CleanupModel::Stage::running);

        // Closing the window asks; "Quit anyway" stops the run and ends the program.
        int quits = 0;
        const QuitGuard guard(w.window(), model, [&] { ++quits; });
        w.close();
        ASSERT_TRUE(alerts_.answer({1, {}}));
        EXPECT_EQ(quits, 1);
    }
    qunsetenv("DOVANE_FAULTS");
    EXPECT_FALSE(QFile::exists(Cleanup::RunRecord::path())) << "the run recorded its end";

    Model model;
    model.startUp();
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());

    // Every message the run touched has its result, and the mailbox says the same.
    const QStringList states = statuses(root);
    const int deleted = int(states.count("deleted"));
    const int failed = int(states.count("failed"));
    EXPECT_EQ(deleted + failed, states.size()) << states.join(' ').toStdString();
    EXPECT_GE(deleted, 25);
    EXPECT_LT(deleted, 60);
    EXPECT_EQ(lines("Deleted Items | "), deleted);
    EXPECT_EQ(lines("Inbox | "), 60 - deleted);

    // The history tab: what moved, and that the run was stopped.
    ASSERT_NO_FATAL_FAILURE(w.openTab("history"));
    QStringList rows;
    for (QQuickItem* detail : wf::named(w.content(), "detail"))
        rows << detail->property("text").toString().section(" · ", 1);
    EXPECT_TRUE(rows.contains(model.t("ev.cleanup", {{"n", QString::number(deleted)}})))
        << rows.join('\n').toStdString();
    EXPECT_TRUE(rows.contains(model.t("ev.canceled.cleanup"))) << rows.join('\n').toStdString();
    // The pro overview's chart of moved messages counts them in this month.
    ProOverviewRules::MonthTotals months;
    for (const HistoryEvent& e : History::read())
        ProOverviewRules::addEvent(months, e);
    EXPECT_EQ(ProOverviewRules::movedByMonth(months, QDateTime::currentDateTime()).last().value,
              deleted);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

// Free space opened in a session that scanned nothing yet, over the exports of a Gmail account
// and of an Exchange account (which may not lose messages): the summary's tree names only what
// the review then lists, message for message.
class FreeBeforeScan : public FreeJourney {
protected:
    void SetUp() override {
        FreeJourney::SetUp();
        fx::account("home", "Acasa", "exchange");
        fx::message("home", "", "h1.M4.h:2,S", fx::kSpring);
        fx::message("home", "", "h2.M5.h:2,S", fx::kSpring.addDays(1));
        Mailbox(fx::root()).save();
    }

    static QStringList shown(const JourneyWindow& w, const QString& name) {
        QStringList out;
        for (QQuickItem* item : wf::named(w.content(), name))
            if (item->isVisible()) out << item->property("text").toString();
        return out;
    }
};

TEST_F(FreeBeforeScan, TheTreeShowsOnlyWhatTheReviewLists) {
    {
        Model model;
        JourneyWindow w(model);
        ASSERT_TRUE(w.shown());
        // The scan before the export asks which accounts to read: both.
        w.click(w.item("tab-export"));
        w.click(w.button(model.t("exp.choose")));
        ASSERT_TRUE(w.reach([&] { return model.step() == Step::pickAccounts; }));
        const QStringList names = model.scan()->pickNames();
        model.scan()->setPickSelected(ScanFlow::TextSet(names.cbegin(), names.cend()));
        model.scan()->confirmPick();
        ASSERT_TRUE(w.reach([&] {
            return model.step() == Step::exportPick && !model.exportRun()->yearsReading();
        }));
        wf::settle(w.window());
        for (const QString account : {"Lucru", "Acasa"}) {
            w.click(w.item("account-" + account));
            ASSERT_NO_FATAL_FAILURE(export_steps::tickOnly(w, "Inbox"));
        }
        ASSERT_NO_FATAL_FAILURE(export_steps::chooseOtherPlace(w, model));
        ASSERT_NO_FATAL_FAILURE(export_steps::runToDone(w, model));
        EXPECT_TRUE(text(w, "count").startsWith("5 messages")) << text(w, "count").toStdString();
        w.close();
    }

    Model model; // a new session: nothing scanned
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());
    ASSERT_TRUE(model.scan()->accountTypes().isEmpty());
    ASSERT_NO_FATAL_FAILURE(free_steps::turnOnDeleting(w, alerts_));
    ASSERT_NO_FATAL_FAILURE(free_steps::reachSummary(w, model));
    EXPECT_EQ(shown(w, "accountName"), QStringList{"Lucru"});
    EXPECT_EQ(shown(w, "folderName"), QStringList{"Inbox"});
    EXPECT_TRUE(shown(w, "accountCounts").value(0).startsWith("3 messages · "));

    ASSERT_NO_FATAL_FAILURE(free_steps::chooseForReview(w, model));
    const FreeSelection::Result& review = model.cleanup()->picked();
    QStringList listed;
    for (const Cleanup::Candidate& c : review.listed)
        listed << c.meta.account;
    EXPECT_EQ(listed, QStringList(3, "Lucru"));
    EXPECT_EQ(review.chosen.size(), 3);
    EXPECT_EQ(review.keptUnread + review.keptFlagged + review.keptRecent, 0);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
