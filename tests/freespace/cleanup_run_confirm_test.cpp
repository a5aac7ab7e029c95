// Confirming a removal run, grouping its messages by export, and the texts its end and the purge
// show: the questions go through the platform's alert double, nothing here reaches the engine.
#include "foundation/State.h"
#include "foundation/Texts.h"
#include "freespace/CleanupFiles.h"
#include "freespace/CleanupModel.h"
#include "platform/AlertsDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/KeepAwakeDouble.h"
#include "platform/NotificationsDouble.h"
#include "tests/support/TestHome.h"

#include <QSignalSpy>

namespace {

using Cleanup::Candidate;

// Id and path both come from `i`, so candidate(1) is "1001" wherever the tests write ids by hand.
// At 1000 bytes each, the total of a run is n * 1000.
Candidate candidate(int i, const QString& account = "Lucru") {
    Candidate c;
    c.meta.outlookID = QString::number(1000 + i);
    c.meta.path = QString("Lucru/Inbox/%1.eml").arg(i);
    c.meta.account = account;
    c.meta.folder = "Inbox";
    c.meta.received = "2020-03-01 10:00:00";
    c.bytes = 1000;
    c.sha = QString(64, u'a');
    return c;
}

// `n` old, read candidates, spread over `roots` in turn.
Cleanup::MultiPlan planOf(int n, const QStringList& roots) {
    Cleanup::MultiPlan mp;
    for (int i = 0; i < n; ++i) {
        mp.plan.eligible.append(candidate(i));
        // The map is keyed by message id and the roots take turns: 6 messages over 3 roots give
        // each root 2.
        mp.rootOf.insert(candidate(i).meta.outlookID, roots[i % roots.size()]);
    }
    mp.roots = roots;
    return mp;
}

class RunConfirm : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Stored before any model exists, because a model takes the opt-in when it is built.
        ASSERT_TRUE(State::set("cleanupOn", "1"));
    }
    // Reviews `n` messages of `roots`; the controller then has another job under way, so a
    // confirmed run cannot start and only the questions are seen.
    std::unique_ptr<CleanupModel> reviewed(int n, const QStringList& roots, bool busy = true) {
        auto model = std::make_unique<CleanupModel>();
        model->reviewPlanned(planOf(n, roots), {{"Lucru", "imap"}}, {});
        model->setBusy(busy);
        return model;
    }
    // The answer of one confirmAndRun.
    static std::optional<bool> confirm(CleanupModel& model) {
        // Gives nullopt unless exactly one answer came before confirmAndRun returned, so the alert
        // script must be filled beforehand or no question may be asked. False covers a cancel as
        // well as a confirmed run that did not start. Tests tell the two apart by the stored
        // acknowledgement or the error.
        QSignalSpy answered(&model, &CleanupModel::runAnswered);
        model.confirmAndRun();
        if (answered.count() != 1) return std::nullopt;
        return answered[0][0].toBool();
    }
    // Answers placed in `script` are used up in turn as questions appear. Without one, a question
    // stays open until answer() is called, which lets a test change the model in between. `shown`
    // records the questions either way.
    platform::AlertsDouble alerts;
    platform::NotificationsDouble notifications;
    platform::KeepAwakeDouble awake;
};

// The limit is inclusive: 499 messages need one question, 500 need a second one in which the count
// is typed.
TEST_F(RunConfirm, FromFiveHundredMessagesTheCountMustBeTyped) {
    struct Case {
        int n;
        int questions;
    };
    std::vector<std::unique_ptr<CleanupModel>> models; // each answers its own questions
    for (const Case c : {Case{499, 1}, Case{500, 2}}) {
        alerts.shown.clear();
        models.push_back(reviewed(c.n, {"/e/A/"}));
        // No script is set, so the first question stays open and can be inspected before it is
        // answered.
        models.back()->confirmAndRun();
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_EQ(alerts.shown[0].title, QString("Move %1 messages (%2) out of Outlook?")
                                             .arg(c.n)
                                             .arg(CleanupModel::size(c.n * 1000)));
        EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Cancel", "Move to Deleted Items"}));
        EXPECT_EQ(alerts.shown[0].destructiveButton, 1);
        EXPECT_EQ(alerts.shown[0].field, std::nullopt);
        // Button 1 is the destructive one, so this confirms. The second question, if there is one,
        // has already been shown when answer() returns.
        ASSERT_TRUE(alerts.answer({1, {}}));
        EXPECT_EQ(alerts.shown.size(), c.questions) << c.n;
    }
    const platform::Alert typed = alerts.shown[1];
    EXPECT_EQ(typed.title, "Type 500 to confirm");
    EXPECT_EQ(typed.text, "This is a large run. Type the number of messages to continue.");
    EXPECT_EQ(typed.field, "500");

    // Another count beeps and asks again; the expected one is taken.
    ASSERT_TRUE(alerts.answer({1, "499"}));
    EXPECT_EQ(notifications.beeps, 1);
    ASSERT_EQ(alerts.shown.size(), 3);
    // The rejected text is offered again, so the user can correct it.
    EXPECT_EQ(alerts.shown[2].fieldText, "499");
    EXPECT_EQ(State::get("cleanupBackupAck"), "1") << "the 499 run was confirmed";
    // The 499 run has already stored the acknowledgement. Clearing it makes sure that the "1" read
    // below comes from the 500 run. Its typed answer has blanks around the number, which must be
    // ignored.
    ASSERT_TRUE(State::set("cleanupBackupAck", ""));
    ASSERT_TRUE(alerts.answer({1, " 500\t"}));
    EXPECT_EQ(State::get("cleanupBackupAck"), "1");
    // The models are busy, so no run began and nothing keeps the computer awake.
    EXPECT_EQ(awake.held(), 0);
}

TEST_F(RunConfirm, TheBackupParagraphIsShownUntilTheFirstConfirmedRun) {
    const auto model = reviewed(3, {"/e/A/"});
    const QString main = "They move to Deleted Items in Outlook and stay safe in your export at "
                         "/e/A/. You can restore them any time from Archive, as long as the "
                         "export is available. Space is freed when Deleted Items is emptied.";
    const QString backup = "\n\nYour only copy of these messages will be your export. Do you "
                           "have a backup? Consider copying the export to a second place.";
    // Cancel, confirm, cancel. The paragraph appears in the first two questions and is gone in the
    // third: the acknowledgement is stored on confirming, even though the busy model then cannot
    // start the run.
    alerts.script = {{0, {}}, {1, {}}, {0, {}}};
    EXPECT_EQ(confirm(*model), false); // cancelled: nothing stored
    EXPECT_EQ(confirm(*model), false); // confirmed, but another job runs
    EXPECT_EQ(confirm(*model), false);
    ASSERT_EQ(alerts.shown.size(), 3);
    EXPECT_EQ(alerts.shown[0].text, main + backup);
    EXPECT_EQ(alerts.shown[1].text, main + backup);
    EXPECT_EQ(alerts.shown[2].text, main);
    EXPECT_EQ(model->stage(), CleanupModel::Stage::review);
}

// The home folder is replaced at a folder boundary only. "/home/anabela" begins with the same
// letters as "/home/ana" but must stay whole. From two exports on, the text gives their number
// instead of a path.
TEST_F(RunConfirm, TheDestinationNamesOneExportWithTheHomeAsTildeOrCountsThem) {
    const platform::HomeFolderDouble home("/home/ana");
    struct Case {
        QStringList roots;
        const char* dest;
    };
    for (const Case& c : {Case{{"/home/ana/Exports/A/"}, "your export at ~/Exports/A/"},
                          Case{{"/home/anabela/A/"}, "your export at /home/anabela/A/"},
                          Case{{"/e/A/", "/e/B/", "/e/C/"}, "your 3 exports"},
                          Case{{"/e/A/", "/e/B/"}, "your 2 exports"}}) {
        alerts.shown.clear();
        alerts.script = {{0, {}}};
        // Six messages are enough for each of up to three roots to own some, so all of them count
        // as destinations.
        const auto model = reviewed(6, c.roots);
        EXPECT_EQ(confirm(*model), false);
        ASSERT_EQ(alerts.shown.size(), 1);
        EXPECT_TRUE(alerts.shown[0].text.contains(QString(" stay safe in ") + c.dest + ". "))
            << alerts.shown[0].text.toStdString();
    }
}

// Two ways to have nothing to run: an empty model, and four chosen messages that no root is known
// for. Both answer false at once, without an alert.
TEST_F(RunConfirm, NothingChosenOrNoRootAsksNothing) {
    CleanupModel empty;
    EXPECT_EQ(confirm(empty), false);
    Cleanup::MultiPlan rootless = planOf(4, {"/e/A/"});
    rootless.rootOf.clear();
    CleanupModel model;
    model.reviewPlanned(rootless, {}, {});
    // Proves that messages were chosen, so the missing roots are what stops the second case.
    EXPECT_EQ(model.picked().chosen.size(), 4);
    EXPECT_EQ(confirm(model), false);
    EXPECT_TRUE(alerts.shown.isEmpty());
}

TEST_F(RunConfirm, WhileRemovalIsOffAConfirmedRunDoesNotStart) {
    // Overwrites the value from SetUp before the model is built. The model is not busy, so the
    // opt-in is what stops the run: the question is still asked, and the start then fails with its
    // own error.
    ASSERT_TRUE(State::set("cleanupOn", "0"));
    const auto model = reviewed(3, {"/e/A/"}, false);
    alerts.script = {{1, {}}};
    EXPECT_EQ(confirm(*model), false);
    EXPECT_EQ(model->stage(), CleanupModel::Stage::review);
    EXPECT_EQ(model->error(), AT("cl.off.text"));
    EXPECT_EQ(awake.held(), 0);
}

// Consent covers the messages that were counted in the question. It was asked for 3, keeping one
// leaves 2, and the late confirmation must then be dropped. The model is not busy, so that cannot
// be the cause.
TEST_F(RunConfirm, AChoiceChangedWhileTheQuestionWasOpenIsNotRun) {
    const auto model = reviewed(3, {"/e/A/"}, false);
    QSignalSpy answered(model.get(), &CleanupModel::runAnswered);
    model->confirmAndRun();
    // The question has to be open still, or the change below would come after the answer.
    ASSERT_EQ(alerts.pending.size(), 1u);
    FreeSelection keepOne = model->choice();
    keepOne.keptByUser = {candidate(0).meta.path};
    model->setChoice(keepOne);
    ASSERT_EQ(model->picked().chosen.size(), 2);
    ASSERT_TRUE(alerts.answer({1, {}}));
    ASSERT_EQ(answered.count(), 1);
    EXPECT_FALSE(answered[0][0].toBool());
    EXPECT_EQ(model->stage(), CleanupModel::Stage::review);
    EXPECT_EQ(awake.held(), 0);
}

// Message 1001 belongs to B and comes first, so B leads although A sorts before it. Messages keep
// their order within a group. 1003 has no root and is left out, and an empty map therefore gives
// no groups.
TEST(RunGroups, RootsInTheOrderTheirFirstChosenMessageMeetsThem) {
    const QList<Candidate> chosen{candidate(1), candidate(2), candidate(3), candidate(4),
                                  candidate(5)};
    const QHash<QString, QString> rootOf{
        {"1001", "/e/B/"}, {"1002", "/e/A/"}, {"1004", "/e/B/"}, {"1005", "/e/A/"}};
    using G = CleanupModel::RootGroup;
    EXPECT_EQ(CleanupModel::groupByRoot(chosen, rootOf),
              (QList<G>{G{"/e/B/", {candidate(1), candidate(4)}},
                        G{"/e/A/", {candidate(2), candidate(5)}}}));
    EXPECT_EQ(CleanupModel::groupByRoot(chosen, {}), QList<G>());
}

// Quotation marks belong to a real subject and are dropped for the placeholder text. The subject
// "a {f} b" looks like a template field and must come out unchanged, not filled in with the
// folder.
TEST(RunTexts, AContentAlertNamesItsSubjectAndFolderOrSaysThereIsNone) {
    struct Case {
        const char* subject;
        const char* folder;
        const char* shown;
    };
    for (const Case& c : {Case{"Invoice", "Inbox/2023", "(“Invoice”, in Inbox/2023)"},
                          Case{"", "", "((no subject), in (no folder))"},
                          Case{"a {f} b", "Sent", "(“a {f} b”, in Sent)"}}) {
        const QString text = CleanupModel::contentAlertText({c.subject, c.folder, "x.eml"});
        EXPECT_EQ(text, QString("Stopped for your safety (DV-501): a message in Outlook no longer "
                                "matches its exported copy ") +
                            c.shown +
                            ". Nothing from this batch was moved. Export that folder again, "
                            "then try again.");
    }
}

// The sentence about kept messages appears when there are some. A purge of 0 messages still gets
// its own sentence.
TEST(RunTexts, APurgeTellsWhatWentAndWhatWasKept) {
    EXPECT_EQ(CleanupModel::purgeText(3, 2),
              "3 messages deleted for good from Deleted Items. Not deleted (the exported copy "
              "changed or the message no longer matches): 2.");
    EXPECT_EQ(CleanupModel::purgeText(1, 0), "1 message deleted for good from Deleted Items.");
    EXPECT_EQ(CleanupModel::purgeText(0, 0), "0 messages deleted for good from Deleted Items.");
    EXPECT_EQ(CleanupModel::unansweredText(50),
              "Outlook did not answer, so Dovane could not confirm that 50 message(s) were "
              "deleted for good. Make sure Outlook is open, then try again.");
}

class Purgeable : public HomeTest {};

TEST_F(Purgeable, OnlyMovedMessagesStillDeletedOfAccountsThatAllowIt) {
    const QString root = testing_support::baseDir() + "/E/";
    // The ledger is written into this folder, so it has to exist first.
    QDir().mkpath(root);
    // Accounts: G on Gmail's IMAP, O on another provider's IMAP, X an Exchange account.
    const CleanupModel::AccountMap types{{"G", "imap"}, {"O", "imap"}, {"X", "exchange"}};
    const CleanupModel::AccountMap servers{{"G", "imap.gmail.com"}, {"O", "mail.example.org"}};
    QList<Cleanup::LedgerRow> rows;
    // Rows are a history in order of writing, and the last status of a message counts. Id 1001
    // goes from pending to deleted and qualifies, while 1003 goes from deleted to purged and drops
    // out.
    const auto row = [&](int i, const QString& account, Cleanup::Status status) {
        Cleanup::LedgerRow r;
        r.batch = "B1";
        r.time = "2026-12-16T10:00:00";
        r.status = status;
        r.meta = candidate(i, account).meta;
        r.sha = QString(64, u'a');
        r.bytes = 10;
        rows.append(r);
    };
    row(1, "G", Cleanup::Status::pending);
    row(1, "G", Cleanup::Status::deleted);
    row(2, "G", Cleanup::Status::deleted);
    row(3, "G", Cleanup::Status::deleted);
    row(3, "G", Cleanup::Status::purged); // already gone for good
    row(4, "G", Cleanup::Status::failed);
    row(5, "O", Cleanup::Status::deleted);
    row(6, "X", Cleanup::Status::deleted);
    row(7, "G", Cleanup::Status::deleted); // not moved by this run
    ASSERT_TRUE(Cleanup::appendLedger(root, rows));
    // 1007 is missing here although its ledger row says deleted: a row alone does not qualify a
    // message, this run must also have moved it.
    const QSet<QString> moved{"1001", "1002", "1003", "1004", "1005", "1006"};
    // Sorting keeps the checks independent of the order in which ids are returned.
    const auto sorted = [](QStringList ids) {
        ids.sort();
        return ids;
    };
    // With the last argument false, just the account on Gmail's server qualifies. 1004 falls out
    // as failed, 1005 for its provider and 1006 for its type.
    EXPECT_EQ(sorted(CleanupModel::purgeable(root, moved, types, servers, false)),
              (QStringList{"1001", "1002"}));
    // Setting the argument to true adds the other IMAP provider, hence 1005. The Exchange account
    // stays out in both calls.
    EXPECT_EQ(sorted(CleanupModel::purgeable(root, moved, types, servers, true)),
              (QStringList{"1001", "1002", "1005"}));
    // The type outweighs the server: G called "exchange" is refused despite its Gmail server, and
    // O, which now has no known type, is refused too.
    EXPECT_EQ(CleanupModel::purgeable(root, moved, {{"G", "exchange"}}, servers, true),
              QStringList());
    EXPECT_EQ(CleanupModel::purgeable(root, {}, types, servers, true), QStringList());
}

// Roots with empty id lists count as nothing to purge. A started job would have sent busyChanged,
// so the spy shows that both calls returned early.
TEST_F(RunConfirm, APurgeOfNothingOrDuringAnotherJobDoesNothing) {
    CleanupModel model;
    QSignalSpy busy(&model, &CleanupModel::busyChanged);
    model.purge({{"/e/A/", {}}, {"/e/B/", {}}});
    model.purge({});
    EXPECT_EQ(busy.count(), 0);
    model.setBusy(true);
    // The unchanged text shows that the refused purge did not touch the message of the job under
    // way, and the empty list of reasons that it never asked to keep the computer awake.
    model.setMessage("before");
    model.purge({{"/e/A/", {"1001"}}});
    EXPECT_EQ(model.message(), "before");
    EXPECT_EQ(awake.reasons(), QStringList());
}

} // namespace
