// The review: accounts, settling interrupted runs, the plan (or the prepared one), the mail
// client's answers, and what the review window's changes work out again.
#include "foundation/Texts.h"
#include "tests/freespace/ControllerFixture.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

namespace {

using Stage = CleanupModel::Stage;

class Review : public ControllerTest {
protected:
    // Runs the review to its end; whether `then` was called.
    bool reviewed(const CleanupModel::AccountMap& types) {
        // The callback writes to this local, so the helper must not return before the job has
        // ended. A review that is refused at once leaves `busy` false, and the wait then ends
        // immediately with false.
        bool called = false;
        model->review(types, [&] { called = true; });
        EXPECT_TRUE(waitFor([&] { return !model->busy(); }));
        return called;
    }
};

// The numbers given to makeExport are the first id and the count, so A holds ids 1 and 2, B holds
// 10 and 11, and the ids do not collide across the exports.
TEST_F(Review, PublishesThePlanOfEveryExportAndTheRootsOfTheChosenMessages) {
    const QList<Cleanup::Meta> a = makeExport("A", 1, 2);
    const QList<Cleanup::Meta> b = makeExport("B", 10, 2);
    ASSERT_TRUE(reviewed(work));
    EXPECT_EQ(model->stage(), Stage::review);
    EXPECT_EQ(eligible(model->plan()), 4);
    EXPECT_EQ(model->eligibleCount(), 4);
    // The expected size is summed from the generated contents, so it follows any change in what
    // the fixture writes.
    qint64 bytes = 0;
    for (const Cleanup::Meta& m : a + b)
        bytes += PlanExport::content(m).size();
    EXPECT_EQ(model->eligibleBytes(), bytes);
    EXPECT_EQ(model->accountTypesSeen(), work);
    EXPECT_TRUE(model->accountServersSeen().isEmpty()); // the engine knew no account
    QStringList roots = model->chosenRoots();
    // The order of the roots is not part of the check, so they are sorted before the comparison.
    EXPECT_EQ(roots.size(), 2);
    roots.sort();
    EXPECT_EQ(roots, (QStringList{exportRoot("A"), exportRoot("B")}));

    // Keeping is done by path and takes effect without another review: with both messages of A
    // kept, no chosen message points to A any more.
    FreeSelection keep = model->choice(); // the user keeps both messages of A
    keep.keptByUser = {a[0].path, a[1].path};
    model->setChoice(keep);
    EXPECT_EQ(model->chosenRoots(), QStringList{exportRoot("B")});

    // A chosen message the review did not plan belongs to no root.
    Cleanup::Plan plan = *model->plan();
    // Id 77 has no root from the review. The count becomes 3, B's two messages plus this one,
    // while the roots stay as they were.
    plan.eligible.append({PlanExport::meta("77", "other"), 10, "x"});
    model->setPlan(plan);
    EXPECT_EQ(model->eligibleCount(), 3);
    EXPECT_EQ(model->chosenRoots(), QStringList{exportRoot("B")});
}

// The check leaves a prepared plan behind, and the review may use it instead of reading the
// exports and asking the mail client again. The log, written in Romanian, says that the plan was
// reused and the comparison skipped.
TEST_F(Review, AReviewAfterACheckReusesThePlanAndAsksNothingTheCheckKnows) {
    makeExport("A", 1, 3);
    model->loadSummary(work);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(reviewed(work));
    EXPECT_TRUE(logLines("free space · Choose what to delete: planul ")
                    .last()
                    .contains("planul refolosit · comparare cu Outlook sărită (deja comparat) · "));
    // The one question comes from the check, and the review must add none.
    EXPECT_EQ(mail->questions().size(), 1);

    model->resetFlow();
    // Two hours later the prepared plan has expired. The log gives expiry as the reason for the
    // new reading, which shows that resetFlow had not thrown the prepared plan away.
    clock.advanceSecs(7200);
    ASSERT_TRUE(reviewed(work));
    EXPECT_TRUE(logLines("Choose what to delete")
                    .last()
                    .contains("planul citit (planul pregătit a expirat) · comparare cu Outlook "));
}

// No exports is a valid review and not an error: the plan is set but empty, which differs from
// nullopt, and the fingerprint is that of an empty list.
TEST_F(Review, NoKnownExportGivesAnEmptyReview) {
    ASSERT_TRUE(reviewed(work));
    EXPECT_EQ(model->stage(), Stage::review);
    EXPECT_EQ(model->plan(), Cleanup::Plan{});
    EXPECT_EQ(model->prepared()->fingerprint, Cleanup::fingerprint({}));
}

TEST_F(Review, WithoutAnyAccountTypeTheReviewStopsWithTheError) {
    makeExport("A", 1, 1);
    // A percent is set beforehand so that its removal by the failed review can be seen.
    model->setCheckPct(40);
    EXPECT_FALSE(reviewed({})); // and the engine cannot list the accounts either
    EXPECT_EQ(model->error(), AT("cl.err.outlook"));
    EXPECT_EQ(model->stage(), Stage::pick);
    EXPECT_EQ(model->checkPct(), std::nullopt);
    EXPECT_EQ(model->plan(), std::nullopt);
}

// The two refusals differ: a busy model stays silent and keeps its texts, while removal switched
// off gives an error. review() is called directly because the helper would wait for `busy` to end,
// which never happens in the first half.
TEST_F(Review, AReviewWhileBusyOrWhileRemovalIsOffDoesNothing) {
    makeExport("A", 1, 1);
    model->setBusy(true);
    bool called = false;
    model->review(work, [&] { called = true; });
    EXPECT_EQ(model->busyText(), "");
    // Busy is lifted so that the second refusal can come from turnOff alone.
    model->setBusy(false);
    model->turnOff();
    model->review(work, [&] { called = true; });
    EXPECT_FALSE(model->busy());
    EXPECT_EQ(model->error(), AT("cl.off.text"));
    // Leaves time for a wrongly started review to call back before `called` is checked.
    QTest::qWait(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(model->stage(), Stage::pick);
}

// One of three messages is left pending and is gone from the mail client. If the client answers, 1
// is recovered. If it does not, 0 are recovered and 1 stays open. Either way 2 remain eligible,
// because a message with an open outcome is not offered again.
TEST_F(Review, AnInterruptedRunIsSettledFirstAndTheTextTellsWhatIsStillOpen) {
    const struct {
        const char* name;
        bool answered;
        QString message;
        int eligible;
    } cases[] = {
        {"the mail client answers", true, AT("cl.recovered", {{"n", "1"}}), 2},
        {"the mail client does not answer", false,
         AT("cl.recovered.pending", {{"n", "0"}, {"p", "1"}}), 2},
    };
    for (const auto& c : cases) {
        // Both cases need an empty base and the pick stage, or the ledger and message of the first
        // would leak into the second.
        testing_support::clearBase();
        model->resetFlow();
        const QList<Cleanup::Meta> metas =
            makeExport(QString("R") + QString::number(c.answered), 1, 3);
        const PlanExport made(exportRoot(QString("R") + QString::number(c.answered)));
        ASSERT_TRUE(made.record(metas[0], Cleanup::Status::pending));
        mail->remove("1"); // it left the mail client before the run was cut short
        {
            // The mail double is reached by background work too, hence the lock. The block ends
            // before the review starts, so the review can get at the client.
            const std::lock_guard held(mail->lock);
            mail->client.existsQuestions.clear();
            mail->client.unansweredExistsQuestions = c.answered ? QSet<int>{} : QSet<int>{1};
        }
        ASSERT_TRUE(reviewed(work)) << c.name;
        EXPECT_EQ(model->message(), c.message) << c.name;
        EXPECT_EQ(eligible(model->plan()), c.eligible) << c.name;
        // Settling a batch changes what is eligible, so the log must show a plan that was read
        // anew, with the recovered batch as the reason.
        EXPECT_TRUE(
            logLines("Choose what to delete").last().contains("planul citit (lot recuperat)"))
            << c.name;
        // "Recuperare incompletă" means incomplete recovery, and it is logged just when a question
        // stayed unanswered.
        EXPECT_EQ(logLines("recuperare incompletă").size(), c.answered ? 0 : 1) << c.name;
    }
}

// A folder pick selects its account as well, and a year alone leaves accounts and folders open. An
// empty folder name becomes the U+0001 key, the same one that folderKey gives such messages, so
// the choice can match them.
TEST_F(Review, ProPicksPreselectTheChoice) {
    makeExport("A", 1, 2, [](Cleanup::Meta& m) { m.folder.clear(); });
    const struct {
        const char* name;
        std::optional<CleanupModel::ProFolderSel> folder;
        std::optional<int> year;
        QSet<QString> accounts, folders;
        QSet<int> years;
    } cases[] = {
        {"a folder without name",
         CleanupModel::ProFolderSel{"Work", ""},
         std::nullopt,
         {"Work"},
         {QString(QChar(1))},
         {}},
        {"a folder and a year",
         CleanupModel::ProFolderSel{"Work", "Inbox"},
         2020,
         {"Work"},
         {"Inbox"},
         {2020}},
        {"a year alone", std::nullopt, 2021, {}, {}, {2021}},
    };
    for (const auto& c : cases) {
        model->resetFlow();
        // Both picks are assigned in each round, nullopt included, so none is left from the round
        // before.
        model->setProFolder(c.folder);
        model->setProYear(c.year);
        ASSERT_TRUE(reviewed(work)) << c.name;
        EXPECT_EQ(model->choice().accounts, c.accounts) << c.name;
        EXPECT_EQ(model->choice().folders, c.folders) << c.name;
        EXPECT_EQ(model->choice().years, c.years) << c.name;
    }
    // Rests on the last row of the table, where 2021 matches neither message.
    EXPECT_EQ(model->eligibleCount(), 0); // nothing of 2021
}

// Of three messages the one with id 2 is unread and kept back, which leaves 2 eligible.
TEST_F(Review, EqualAssignmentsWorkNothingOutAndNewKeepRulesWorkOutPickedAndTheSummary) {
    makeExport("A", 1, 3, [](Cleanup::Meta& m) { m.isRead = m.outlookID != "2"; });
    model->loadSummary(work);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(reviewed(work));
    EXPECT_EQ(model->eligibleCount(), 2); // the unread one is kept
    EXPECT_EQ(eligible(model->summary()), 2);

    QSignalSpy changed(model.get(), &CleanupModel::changed);
    model->setFilters(model->filters());
    model->setChoice(model->choice());
    EXPECT_EQ(changed.count(), 2); // the two assignments, nothing worked out
    // Unlike filters and choice, an equal plan still works `picked` out again: 2 + 1 for the plan
    // + 1 for `picked` = 4.
    model->setPlan(model->plan());
    EXPECT_EQ(changed.count(), 4); // the plan and `picked` again

    // With the keep rules off the unread message comes back, and the summary has to follow along
    // with the review's own count: 3 in both.
    model->setFilters({false, false, 0});
    EXPECT_EQ(model->eligibleCount(), 3);
    EXPECT_EQ(eligible(model->summary()), 3);
}

TEST(ReviewAccounts, TheAccountFileGivesTypesAndServers) {
    const struct {
        const char* name;
        QByteArray text;
        CleanupModel::AccountMap types, servers;
    } cases[] = {
        {"two fields", "Work\timap\n", {{"Work", "imap"}}, {}},
        {"a name alone is skipped", "Work\n", {}, {}},
        {"four fields",
         "Work\timap\timap.example.org\textra\n",
         {{"Work", "imap"}},
         {{"Work", "imap.example.org"}}},
        {"a later line replaces", "A\timap\tx\nA\texchange\n\n", {{"A", "exchange"}}, {{"A", "x"}}},
        {"fields as they are", " A \timap \n", {{" A ", "imap "}}, {}},
        {"not UTF-8", "A\timap\nB\t\xff\n", {}, {}},
    };
    // Fields are name, type and server, split by tabs, and further ones are ignored. A later line
    // overwrites just what it carries: A becomes "exchange" but keeps server "x". Spaces are not
    // trimmed. One invalid byte discards the whole file, including the good line before it.
    for (const auto& c : cases) {
        const QString path = testing_support::baseDir() + "/accounts.tsv";
        testing_support::writeFile(path, c.text);
        const CleanupModel::AccountInfo info = CleanupModel::readAccountInfo(path);
        EXPECT_EQ(info.types, c.types) << c.name;
        EXPECT_EQ(info.servers, c.servers) << c.name;
    }
    // A missing file gives empty maps, the same result as a file without usable lines.
    const CleanupModel::AccountInfo none =
        CleanupModel::readAccountInfo(testing_support::baseDir() + "/missing.tsv");
    EXPECT_TRUE(none.types.isEmpty() && none.servers.isEmpty());
}

} // namespace
