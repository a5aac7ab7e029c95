// Automatic labeling runs from inside the program, through the real stand-in engine: labeling
// now, resuming, recovering an interrupted run, and the schedule.
#include "foundation/Config.h"
#include "foundation/History.h"
#include "platform/MailClientFacts.h"
#include "tests/model/MailboxModelFixture.h"

#include <QProcess>

#include <unistd.h>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Drives the model's automation object over a small mailbox of three messages and checks what
// comes out: the step, the message or error text, the history and the attention list. Most calls
// start an engine run and return before it ends, so a test checks the immediate state first and
// then waits for the step or flag that marks the end. The label table, the journal, the run lock
// and the mail client facts are files that a test writes to set the scene. DOVANE_FAULTS sits in
// the process environment, which engine processes inherit, so a fault stays in force until it is
// replaced or unset.
class AutomaticRuns : public MailboxModelTest {
protected:
    // The base fixture has to be set up before accounts and messages are added. Two messages go to
    // the work Inbox and one to the local Inbox; the counts 2 and 3 expected further down come
    // from these.
    void SetUp() override {
        MailboxModelTest::SetUp();
        fx::labelingAccounts();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,S", kSpring);
        fx::message("local", "", "3.M3.h:2,S", kSpring);
        ids_ = fx::folderIds();
        // An empty map would make rule() build rows with empty folder ids, and later failures
        // would be hard to trace, so the test stops here.
        ASSERT_FALSE(ids_.isEmpty());
    }

    // Builds one row of the label table. The folder argument is "account/path": the whole string
    // is the key into ids_, while section('/', 1) keeps what follows the first slash, so
    // "work/Sent Items" gives "Sent Items". A folder missing from ids_ gives an empty id without
    // any error.
    ConfigRow rule(const QString& folder, const QString& acc, bool enabled = true) {
        return {"D",    ids_.value(folder), acc, folder.section('/', 1), "Auto", false, 0, "",
                enabled};
    }

    // Reads the history again on each call and keeps its order, so after a second run the newer
    // event is found at index 1.
    static QList<HistoryEvent> eventsOf(const QString& type) {
        QList<HistoryEvent> out;
        for (const HistoryEvent& e : History::read())
            if (e.type == type) out.append(e);
        return out;
    }

    // Overwrites the facts file under the fixture root with one that says the mail client is not
    // running. It acts on runs started afterwards, and nothing here switches it back.
    static void outlookGone() {
        platform::MailClientFacts facts;
        facts.running = false;
        writeFile(fx::root() + '/' + facts.fileName(), facts.serialize());
    }

    // Folder ids by "account/path", filled once in SetUp after the messages exist.
    QHash<QString, QString> ids_;
};

// Covers both sources of an "auto" event: the engine's own when it labeled something, and the one
// added for a run that found nothing, so that a run leaves exactly one event either way.
TEST_F(AutomaticRuns, MarkNowAddsAnAutoEventOnlyWhenTheEngineWroteNone) {
    Config::write({rule("work/Inbox", "Lucru"), rule("local/Inbox", "Pe acest Mac"),
                   rule("work/Sent Items", "Lucru", false)});
    Model model;
    // An old error is planted so that the check below proves a new run clears it.
    model.setErrorText("old");
    model.automation()->markNow();
    EXPECT_EQ(model.step(), Step::working);
    EXPECT_EQ(model.progress(), std::nullopt);
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_EQ(model.workingTitle(), model.t("mark.running"));
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    EXPECT_EQ(model.message(), model.t("mark.done"));
    QList<HistoryEvent> autos = eventsOf("auto");
    ASSERT_EQ(autos.size(), 1); // the engine's own, for 3 messages
    // Two messages in the work Inbox plus one in the local Inbox; the Sent Items row is switched
    // off.
    EXPECT_EQ(autos[0].a, "3");
    // The status is read again.
    ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
    // The step returns to home before the status refresh is sure to be over, so the event list is
    // compared with the file only after the wait above.
    EXPECT_EQ(model.health()->events().size(), History::read().size());

    // Nothing new: the engine records nothing. Rows without an account name that account,
    // empty, once.
    Config::write({rule("work/Inbox", "Lucru"), rule("work/Inbox", ""),
                   rule("local/Inbox", "Pe acest Mac"), rule("local/Inbox", "")});
    model.automation()->markNow();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    autos = eventsOf("auto");
    ASSERT_EQ(autos.size(), 2);
    EXPECT_EQ(autos[1].a, "0");
    EXPECT_EQ(autos[1].b, "");
    EXPECT_EQ(autos[1].c, "");
    // Four rows give three names: the second empty account is a repeat and is dropped, while the
    // first keeps its place between the commas. The local account, stored as "Pe acest Mac", is
    // shown under its translated name.
    EXPECT_EQ(autos[1].d, "Lucru, , On this Mac");
}

// Failures come in two kinds: those found before a run starts, which show at once, and those
// reported by the engine, which need a wait. None of them may leave an "auto" event, or the
// history would show a failed run as one that found nothing.
TEST_F(AutomaticRuns, MarkNowFailures) {
    Model model;
    model.automation()->markNow(); // no label table
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.errorText(), model.codeText("mark.nocfg", "DV-104"));

    Config::write({rule("work/Inbox", "Lucru")});
    // Cleanup and labeling exclude each other. The refusal comes before the step changes, hence no
    // wait.
    model.cleanup()->setBusy(true);
    model.automation()->markNow();
    EXPECT_EQ(model.errorText(), model.t("err.cleanupBusy"));
    EXPECT_EQ(model.step(), Step::home);
    model.cleanup()->setBusy(false);

    const struct {
        QByteArray fault;
        QString text;
    } cases[] = {
        {"silent\trefuse\tbusy", model.codeText("err.busy", "DV-105")},
        {"silent\tanswer\tnonsense", model.codeText("err.other", "DV-198", "nonsense")},
        {"silent\tanswer\t", model.codeText("err.other", "DV-198")},
    };
    // The fault fields are command, action and argument, separated by tabs. A refusal with a known
    // reason gets its own text and code; an unknown answer falls back to DV-198 with the raw
    // answer as detail, and an empty answer gives the same code without detail.
    for (const auto& c : cases) {
        qputenv("DOVANE_FAULTS", c.fault);
        model.automation()->markNow();
        ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; })) << c.fault.data();
        EXPECT_EQ(model.errorText(), c.text) << c.fault.data();
        EXPECT_EQ(model.message(), std::nullopt);
    }
    EXPECT_TRUE(eventsOf("auto").isEmpty());

    // The last fault must go first, or its answer would hide the one caused by the closed mail
    // client.
    qunsetenv("DOVANE_FAULTS");
    outlookGone();
    model.automation()->markNow();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    EXPECT_EQ(model.errorText(), model.codeText("err.notRunning", "DV-102"));
}

// Labeling by hand shows a preview first, and the preview must not count as a run: the step stays
// home and the history gets no event.
TEST_F(AutomaticRuns, LabelNowPreviewsFirstWhenARowIsEnabled) {
    Config::write({rule("work/Inbox", "Lucru")});
    Model model;
    model.automation()->labelNow();
    EXPECT_TRUE(model.labeling()->simulating());
    EXPECT_EQ(model.step(), Step::home);
    ASSERT_TRUE(waitFor([&] { return !model.labeling()->simulating(); }));
    ASSERT_TRUE(model.automation()->labelPreview());
    // Both messages of the work Inbox would get a label.
    EXPECT_EQ(model.automation()->labelPreview()->add, 2);
    EXPECT_TRUE(eventsOf("auto").isEmpty());

    // Every row switched off: straight to the run, which the engine refuses.
    Config::write({rule("work/Inbox", "Lucru", false)});
    model.automation()->labelNow();
    EXPECT_FALSE(model.labeling()->simulating());
    EXPECT_EQ(model.step(), Step::working);
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    // Same text and code as for a missing table, but reached through the engine, so the step
    // passes through working first.
    EXPECT_EQ(model.errorText(), model.codeText("mark.nocfg", "DV-104"));
}

// Resuming goes through the applying and done steps, unlike markNow(), which uses working and
// home.
TEST_F(AutomaticRuns, ResumeLabelsThePendingRows) {
    ConfigRow pending = rule("work/Inbox", "Lucru");
    pending.pending = true;
    Config::write({pending});
    Model model;
    // The attention list is built from the status, so the pending row has to be read before its
    // item can be found.
    ASSERT_TRUE(refresh(model));
    model.cleanup()->setBusy(true);
    model.automation()->resume();
    EXPECT_EQ(model.errorText(), model.t("err.cleanupBusy"));
    EXPECT_EQ(model.step(), Step::home);
    model.cleanup()->setBusy(false);

    // The attention item's button resumes.
    const auto item =
        std::find_if(model.health()->attention().begin(), model.health()->attention().end(),
                     [](const Attn& a) { return a.id == "pending"; });
    ASSERT_NE(item, model.health()->attention().end());
    item->action();
    // The "cleanup busy" error from the refused attempt is cleared by the new start.
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_EQ(model.step(), Step::applying);
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::done; }));
    EXPECT_EQ(model.labeling()->labelled(), 2);
    EXPECT_EQ(model.health()->status().pending, 0);
}

// The engine-liveness rule: a journal counts as interrupted unless run.lock names a live
// process whose command line names the engine.
TEST_F(AutomaticRuns, InterruptedMarkingFollowsTheEngineLivenessRule) {
    Model model;
    // Writes the given lock, reads the status again and returns the verdict. A null array removes
    // the file, which isNull() tells apart from a lock that exists but is empty.
    const auto markedWith = [&](const QByteArray& lock) {
        if (lock.isNull())
            QFile::remove(Paths::runLock());
        else
            writeFile(Paths::runLock(), lock);
        EXPECT_TRUE(refresh(model));
        return model.automation()->interruptedMarking();
    };
    const QByteArray me = QByteArray::number(qint64(::getpid()));
    // Without a journal the lock does not matter: there is nothing that could have been
    // interrupted.
    EXPECT_FALSE(markedWith(me + "\tapply\t1\tx\n")); // no journal

    writeFile(Paths::inflight(), "folder\t1\tLucru\tInbox\n");
    EXPECT_TRUE(markedWith(QByteArray()));
    // The locks fail the rule in different ways: process 1 is alive but no engine, "12a" is not a
    // number, and 999999999 lies above the process ids the system hands out.
    EXPECT_TRUE(markedWith("1\tapply\n"));
    EXPECT_TRUE(markedWith("12a\tapply\n"));
    EXPECT_TRUE(markedWith("999999999\tapply\n"));
    // A live process that is no engine: after a restart the old pid often belongs to another.
    EXPECT_TRUE(markedWith(me + "\tapply\n"));
    EXPECT_TRUE(std::any_of(model.health()->attention().begin(), model.health()->attention().end(),
                            [](const Attn& a) { return a.id == "recover" && a.action; }));

    // A live engine holds the lock: nothing was interrupted.
    qputenv("DOVANE_FAULTS", "categories\tdelay\t20000");
    // The delay fault keeps this run going while the checks are made. The journal from above is
    // still there, so only the live lock can change the verdict.
    Engine engine;
    bool answered = false;
    engine.run({"categories", Paths::categories()}, [&](const QString&) { answered = true; });
    // Until the engine has written its own lock, the file still holds the test's process id, and a
    // refresh would report an interruption.
    ASSERT_TRUE(waitFor([&] { return readFile(Paths::runLock()).contains("\tcategories\t"); }));
    EXPECT_TRUE(refresh(model));
    EXPECT_FALSE(model.automation()->interruptedMarking());
    EXPECT_FALSE(std::any_of(model.health()->attention().begin(), model.health()->attention().end(),
                             [](const Attn& a) { return a.id == "recover"; }));
    engine.cancel();
    // The callback writes to a local variable that is destroyed before the engine object, so it
    // has to run before the test ends.
    ASSERT_TRUE(waitFor([&] { return answered; }));
}

// Follows a crash from start to end: the run dies, the status reports it, the attention item
// starts the recovery, and the rows are left pending for another resume.
TEST_F(AutomaticRuns, AKilledRunIsRecoveredFromTheAttentionList) {
    ConfigRow pending = rule("work/Inbox", "Lucru");
    pending.pending = true;
    Config::write({pending});
    Model model;
    model.automation()->recoverInterrupted(); // nothing interrupted: nothing happens
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_FALSE(model.automation()->recovering());

    qputenv("DOVANE_FAULTS", "apply\tcrash-after\t1");
    model.automation()->resume();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    EXPECT_EQ(model.errorText(), model.codeText("err.other", "DV-198"));
    // The error appears when the run ends, while the interruption is known only after the status
    // has been read again, so this needs a wait of its own.
    ASSERT_TRUE(waitFor([&] { return model.automation()->interruptedMarking(); }));
    // Recovery starts a new engine process, which should run without the crash fault.
    qunsetenv("DOVANE_FAULTS");

    const auto recover =
        std::find_if(model.health()->attention().begin(), model.health()->attention().end(),
                     [](const Attn& a) { return a.id == "recover"; });
    ASSERT_NE(recover, model.health()->attention().end());
    EXPECT_EQ(recover->text, model.t("rec.attn"));
    EXPECT_EQ(recover->actionTitle, model.t("rec.now"));
    recover->action();
    EXPECT_TRUE(model.automation()->recovering());
    EXPECT_EQ(model.step(), Step::working);
    model.automation()->recoverInterrupted(); // a second start while one runs is ignored
    ASSERT_TRUE(waitFor([&] { return !model.automation()->recovering(); }));
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.errorText(), std::nullopt);
    // The journal held no stored label yet: nothing to put back.
    EXPECT_EQ(model.message(), model.t("rec.done", {{"n", "0"}}));
    EXPECT_FALSE(model.automation()->interruptedMarking());
    // Recovery clears the journal but does not label: the row is still pending and is offered
    // again.
    EXPECT_TRUE(std::any_of(model.health()->attention().begin(), model.health()->attention().end(),
                            [](const Attn& a) { return a.id == "pending"; }));
}

// Success is judged by the journal and not by the answer. In the first case the engine says OK but
// the journal stays, which counts as a failure with DV-114.
TEST_F(AutomaticRuns, ARecoveryThatLeavesTheJournalFails) {
    writeFile(Paths::inflight(), "folder\t1\tLucru\tInbox\n");
    Model model;
    ASSERT_TRUE(refresh(model));
    ASSERT_TRUE(model.automation()->interruptedMarking());
    const struct {
        QByteArray fault;
        QString text;
    } cases[] = {
        {"recover\tanswer\tOK\\t12", model.codeText("rec.fail", "DV-114")},
        {"recover\trefuse\tautomation", model.codeText("err.automation", "DV-103")},
        {"recover\tanswer\t?", model.codeText("err.other", "DV-198", "?")},
    };
    for (const auto& c : cases) {
        qputenv("DOVANE_FAULTS", c.fault);
        // Each failed attempt leaves the journal in place, and the next case depends on that: with
        // nothing interrupted, the call would be ignored and the previous error would remain.
        model.automation()->recoverInterrupted();
        ASSERT_TRUE(waitFor([&] { return !model.automation()->recovering(); })) << c.fault.data();
        EXPECT_EQ(model.errorText(), c.text) << c.fault.data();
        EXPECT_EQ(model.step(), Step::home);
    }
    qunsetenv("DOVANE_FAULTS");
    outlookGone();
    model.automation()->recoverInterrupted();
    ASSERT_TRUE(waitFor([&] { return !model.automation()->recovering(); }));
    EXPECT_EQ(model.errorText(), model.codeText("rec.fail", "DV-114"));
    // The code shown to the user is also written to the codes file.
    EXPECT_TRUE(readFile(Paths::codes()).contains("DV-114"));
}

// Interval schedules give a fixed text; the weekly one computes the next Friday at 11:00 from the
// clock. The hour itself counts as past: at 10:59 on Friday, March 20 the answer is the same day,
// at 11:00 it is March 27. Thursday, December 31 rolls over into the new year.
TEST_F(AutomaticRuns, NextRunTextForEverySchedule) {
    Model model;
    const struct {
        Sched sched;
        QDateTime now;
        QString text;
    } cases[] = {
        {Sched::off, clock.now(), "—"},
        {Sched::m15, clock.now(), "Every 15 minutes"},
        {Sched::h1, clock.now(), "Every hour"},
        {Sched::h3, clock.now(), "Every 3 hours"},
        {Sched::fri, QDateTime(QDate(2026, 3, 14), QTime(9, 30)), "Mar 20, 2026 at 11:00 AM"},
        {Sched::fri, QDateTime(QDate(2026, 3, 20), QTime(10, 59)), "Mar 20, 2026 at 11:00 AM"},
        {Sched::fri, QDateTime(QDate(2026, 3, 20), QTime(11, 0)), "Mar 27, 2026 at 11:00 AM"},
        {Sched::fri, QDateTime(QDate(2026, 3, 20), QTime(11, 1)), "Mar 27, 2026 at 11:00 AM"},
        {Sched::fri, QDateTime(QDate(2026, 12, 31), QTime(23, 0)), "Jan 1, 2027 at 11:00 AM"},
    };
    for (const auto& c : cases) {
        clock.set(c.now);
        Model::StatusInfo status;
        status.sched = c.sched;
        // Sets the installed schedule directly, so that no agent has to be installed for the text
        // to be computed.
        model.health()->setStatus(status);
        EXPECT_EQ(model.automation()->nextRunText(), c.text) << c.now.toString().toStdString();
    }
    // Chosen but not installed: the installed schedule is what counts.
    model.automation()->setSchedule(Sched::fri);
    model.health()->setStatus({});
    EXPECT_EQ(model.automation()->nextRunText(), "—");
}

// The chosen schedule changes at once, while the installed one follows when the status is read
// back. The two may differ for a while, and the waits look at the installed one.
TEST_F(AutomaticRuns, SetScheduleLiveInstallsTheAgentAndReadsItBack) {
    Model model;
    model.automation()->setScheduleLive(Sched::h1);
    EXPECT_EQ(model.automation()->schedule(), Sched::h1);
    model.automation()->setScheduleLive(
        Sched::h3); // chosen while the first install runs: installed next
    ASSERT_TRUE(waitFor([&] { return model.health()->status().sched == Sched::h3; }));
    EXPECT_EQ(model.message(), model.t("sched.saved"));
    EXPECT_EQ(model.automation()->schedule(), Sched::h3);
    EXPECT_EQ(model.automation()->nextRunText(), "Every 3 hours");

    model.automation()->setScheduleLive(Sched::off);
    ASSERT_TRUE(waitFor([&] {
        return model.health()->status().sched == Sched::off && !model.health()->statusRefreshing();
    }));
    EXPECT_EQ(model.message(), model.t("sched.saved"));
    EXPECT_EQ(model.automation()->schedule(), Sched::off);

    // An answer of 5 to the bootstrap call makes the install fail.
    services.answers.insert("bootstrap", {5, {}});
    // The earlier "saved" message would otherwise still stand and spoil the last check, which
    // wants no success message beside the error.
    model.setMessage(std::nullopt);
    model.automation()->setScheduleLive(Sched::fri);
    EXPECT_EQ(model.automation()->schedule(), Sched::fri);
    ASSERT_TRUE(waitFor([&] { return model.errorText().has_value(); }));
    EXPECT_EQ(model.errorText(), model.t("sched.error"));
    EXPECT_EQ(model.message(), std::nullopt);
}

} // namespace
