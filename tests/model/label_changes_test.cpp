// Renaming, merging and removing labels against the real stand-in engine over a small Maildir:
// the mailbox's categories, config.tsv, history, the texts shown and the busy flag.
#include "foundation/Config.h"
#include "foundation/History.h"
#include "platform/MailClientFacts.h"
#include "tests/model/MailboxModelFixture.h"
#include "tests/standin/MailboxFixture.h"

#include <QFile>

#include <csignal>

#include <sys/resource.h>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Sets up two accounts with four labeled messages and a config.tsv that matches them. Tests with a
// table of cases call SetUp again for each case, so that every case starts from the same mailbox,
// the same rows and an empty history.
class LabelChanges : public MailboxModelTest {
protected:
    void SetUp() override {
        MailboxModelTest::SetUp();
        fx::account("work", "Lucru", "exchange");
        fx::account("local", "Pe acest Mac", "local");
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,S", kSpring);
        fx::message("work", ".Projects", "3.M3.h:2,", kSpring);
        fx::message("local", "", "4.M4.h:2,", kSpring);
        // The config rows have to name folders by the mailbox's own ids, so these are looked up
        // and not written down here.
        const QHash<QString, QString> ids = fx::folderIds();
        fx::setLabels({{"1.M1.h", {"Work"}},
                       {"2.M2.h", {"Work", "Clients"}},
                       {"3.M3.h", {"Clients"}},
                       {"4.M4.h", {"Home", "Extra"}}});
        // The sent row shares the value "Work" with the Inbox row, which shows whether a change
        // leaves S rows alone. "Extra" is on a message but in no row, so it is a name that only
        // the mailbox knows.
        rows = {row("D", ids["work/Inbox"], "Lucru", "Inbox", "Work"),
                row("D", ids["work/Projects"], "Lucru", "Projects", "Clients"),
                row("D", ids["local/Inbox"], "Pe acest Mac", "Inbox", "Home"),
                row("S", "999", "Lucru", "Sent Items", "Work")};
        ASSERT_TRUE(Config::write(rows));
    }

    // The remaining fields are the same in every row, so rows differ only in what the arguments
    // say.
    static ConfigRow row(const QString& kind, const QString& fid, const QString& acc,
                         const QString& folder, const QString& value) {
        return {kind, fid, acc, folder, value, false, 0, "2024-01-01 10:00", true};
    }
    // config.tsv's rows with `value` where they had `from`, S rows left alone.
    QList<ConfigRow> relabeled(const QString& from, const QString& value) const {
        QList<ConfigRow> out = rows;
        for (ConfigRow& r : out)
            if (r.kind != "S" && r.value == from) r.value = value;
        return out;
    }
    // Gives an empty list when the history is empty, which the tests use to show that a failed
    // change recorded nothing. The last field is the account.
    static QStringList lastEvent() {
        const QList<HistoryEvent> events = History::read();
        if (events.isEmpty()) return {};
        const HistoryEvent& e = events.last();
        return {e.type, e.a, e.b, e.c, e.d};
    }
    // Waits until the engine of the label change holds run.lock.
    static bool engineStarted(const char* mode) {
        // The tab ties the match to the start of a field. Every caller sets a delay fault first,
        // so the lock stays long enough to be seen.
        return waitFor([&] {
            return testing_support::readFile(Paths::runLock()).contains(QByteArray("\t") + mode);
        });
    }
    // A rename sets only the busy flag, while a merge or a removal also moves the step to working,
    // so both have to be over.
    static bool idle(Model& model) {
        return waitFor(
            [&] { return !model.automation()->labelBusy() && model.step() != Step::working; });
    }

    // What SetUp wrote to config.tsv. The tests compare the file with it and build changed copies
    // through relabeled.
    QList<ConfigRow> rows;
};

// These requests are settled before any engine starts. A name that is empty after cleaning gives a
// text, and the label's own name gives nothing. Another label's name in other letter case gives a
// merge question in the spelling of config.tsv: "HOME" asks about "Home".
TEST_F(LabelChanges, RenameAnswersAtOnceWithoutTheEngine) {
    struct Case {
        const char* to;
        std::optional<QString> answer;
        std::optional<AutomationFlow::MergeAsk> ask;
    };
    const Case cases[] = {
        {"", "Type a name for the label.", std::nullopt},
        {" \t ", "Type a name for the label.", std::nullopt},
        {"Work", std::nullopt, std::nullopt},
        {"\tWork ", std::nullopt, std::nullopt},
        {"HOME", std::nullopt, AutomationFlow::MergeAsk{"Work", "Home"}},
        {" clients\n", std::nullopt, AutomationFlow::MergeAsk{"Work", "Clients"}},
    };
    for (const Case& c : cases) {
        // A new model for each case, so a merge question from one case cannot show up in the next.
        Model model;
        EXPECT_EQ(model.automation()->renameLabel("Work", c.to), c.answer) << c.to;
        EXPECT_EQ(model.automation()->mergeAsk(), c.ask) << c.to;
        EXPECT_EQ(model.automation()->labelBusy(), std::nullopt) << c.to;
    }
    EXPECT_EQ(Config::read(), rows);
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
}

// The mailbox is asked first, and its answer decides whether config.tsv follows. "nolabel" still
// counts as success, since then only the rows have a name to change. An existing category leads to
// a merge question, and a refusal or an answer that is not understood leads to an error; all three
// leave the rows and the history as they were.
TEST_F(LabelChanges, RenameOutcomes) {
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* fault;
        bool renamed; // in config.tsv, with a history event and the success line
        std::optional<AutomationFlow::MergeAsk> ask;
        const char* error; // the error text's key and code
    };
    const Case cases[] = {
        {"renamed in the mailbox", "Work", " New\tName\n", "", true, std::nullopt, ""},
        {"a change of case", "Clients", "clients", "", true, std::nullopt, ""},
        {"no such category in the mailbox", "Home", "Casa", "rename-label\tanswer\tERR\\tnolabel",
         true, std::nullopt, ""},
        {"a category of that name exists", "Work", "Extra", "", false,
         AutomationFlow::MergeAsk{"Work", "Extra"}, ""},
        {"refused", "Work", "Job", "rename-label\trefuse\tbusy", false, std::nullopt,
         "err.busy DV-105"},
        {"not understood", "Work", "Job", "rename-label\tanswer\t#%&", false, std::nullopt,
         "err.other DV-198 #%&\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        // A fault line names the engine's mode, an action and its argument. It has to be set
        // before the rename, because the engine takes over the environment when it starts.
        qputenv("DOVANE_FAULTS", c.fault);
        Model model;
        // An old message is put up so that the check after the request can show it being cleared
        // at once.
        model.setMessage("old");
        // The expected name goes through the same cleaning as the request: " New\tName\n" becomes
        // "New Name".
        const QString name = LabelPlan::cleanLabel(c.to);
        EXPECT_EQ(model.automation()->renameLabel(c.from, c.to), std::nullopt) << c.what;
        EXPECT_EQ(model.automation()->labelBusy(), QString("Renaming “%1”…").arg(c.from)) << c.what;
        EXPECT_EQ(model.message(), std::nullopt) << c.what;
        ASSERT_TRUE(idle(model)) << c.what;
        EXPECT_EQ(model.step(), Step::home) << c.what;
        EXPECT_EQ(model.automation()->mergeAsk(), c.ask) << c.what;
        // The words are the text's key, its code and an optional detail. value(2) gives an empty
        // string where there is no detail, as in "err.busy DV-105". The code is read only when an
        // error is expected, because an empty text splits into a single part.
        const QStringList error = QString(c.error).split(' ');
        EXPECT_EQ(model.errorText(),
                  *c.error ? std::optional(model.codeText(error[0], error[1], error.value(2)))
                           : std::nullopt)
            << c.what;
        if (c.renamed) {
            EXPECT_EQ(Config::read(), relabeled(c.from, name)) << c.what;
            // The model's own rows must match the file as well, otherwise it would go on showing
            // the old name.
            EXPECT_EQ(model.health()->configRows(), relabeled(c.from, name)) << c.what;
            EXPECT_EQ(model.message(), QString("Label renamed: %1 → %2.").arg(c.from, name));
            // The history names the local account "On this Mac", not "Pe acest Mac" as config.tsv
            // has it.
            EXPECT_EQ(lastEvent(),
                      QStringList({"labelRename", c.from, name, "",
                                   QString(c.from) == "Home" ? "On this Mac" : "Lucru"}))
                << c.what;
        } else {
            EXPECT_EQ(Config::read(), rows) << c.what;
            EXPECT_EQ(model.message(), std::nullopt) << c.what;
            EXPECT_EQ(lastEvent(), QStringList()) << c.what;
        }
    }
    // The last case's fault would otherwise answer the renames below as well, and they have to
    // reach the mailbox.
    qunsetenv("DOVANE_FAULTS");
    SetUp();
    Model model;
    model.automation()->renameLabel("Work", " New\tName\n");
    ASSERT_TRUE(idle(model));
    EXPECT_EQ(fx::labels()["2.M2.h"], QStringList({"Clients", "New Name"}));
    // Every line separator is cleaned once, the same way for the mailbox and for config.tsv.
    model.automation()->renameLabel("New Name", "Next\rOne\u2028");
    ASSERT_TRUE(idle(model));
    EXPECT_EQ(fx::labels()["2.M2.h"], QStringList({"Clients", "Next One"}));
    // relabeled starts from the rows of SetUp, so the two renames in a row are compared as one,
    // from "Work" to "Next One".
    EXPECT_EQ(Config::read(), relabeled("Work", "Next One"));
}

// One mailbox goes through a merge, a removal and a refused merge, each starting from what the one
// before left behind.
TEST_F(LabelChanges, MergeAndRemoveChangeTheMailboxThenConfig) {
    Model model;
    model.automation()->mergeLabel("Clients", "Work");
    EXPECT_EQ(model.step(), Step::working);
    EXPECT_EQ(model.automation()->labelBusy(), "Merging “Clients” into “Work”…");
    EXPECT_EQ(model.workingTitle(), "Merging “Clients” into “Work”…");
    EXPECT_EQ(model.progress(), std::nullopt);
    ASSERT_TRUE(idle(model));
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_EQ(model.message(), "“Clients” merged into “Work”: 1 messages now carry “Work”.");
    // Only the folders whose rows carried the label: the Inbox keeps its own.
    auto labels = fx::labels();
    EXPECT_EQ(labels["3.M3.h"], QStringList{"Work"});
    EXPECT_EQ(labels["2.M2.h"], QStringList({"Work", "Clients"}));
    EXPECT_EQ(Config::read(), relabeled("Clients", "Work"));
    EXPECT_EQ(lastEvent(), QStringList({"labelMerge", "Clients", "Work", "", "Lucru"}));
    EXPECT_FALSE(QFile::exists(Paths::removeSpec()));
    EXPECT_FALSE(QFile::exists(Paths::removeOut()));
    // The two folders are Inbox and Projects. The sent row also has the value "Work" but is not
    // counted.
    EXPECT_EQ(model.automation()->managedLabels().value(1).folders, 2);

    model.automation()->removeLabel("Work");
    ASSERT_TRUE(idle(model));
    // After the merge both Inbox and Projects have a "Work" row, so the removal covers 1.M1.h,
    // 2.M2.h and also 3.M3.h, which got the label a moment ago.
    EXPECT_EQ(model.message(), "Label “Work” removed from 3 messages.");
    labels = fx::labels();
    EXPECT_EQ(labels["1.M1.h"], QStringList{});
    EXPECT_EQ(labels["2.M2.h"], QStringList{"Clients"});
    EXPECT_EQ(labels["3.M3.h"], QStringList{});
    // The sent row of the same value stays.
    EXPECT_EQ(Config::read(), QList<ConfigRow>({rows[2], rows[3]}));
    EXPECT_EQ(lastEvent(), QStringList({"labelRemove", "Work", "3", "", "Lucru"}));

    // One family of names: nothing changes.
    model.automation()->mergeLabel("Home", "home");
    ASSERT_TRUE(idle(model));
    EXPECT_EQ(model.errorText(), "A label with this name already exists.");
    EXPECT_EQ(Config::read(), QList<ConfigRow>({rows[2], rows[3]}));
    EXPECT_EQ(fx::labels()["4.M4.h"], QStringList({"Home", "Extra"}));
}

TEST_F(LabelChanges, RequestsThatDoNothing) {
    Model model;
    model.automation()->mergeLabel("Work", "Work");   // into itself
    model.automation()->mergeLabel("Nobody", "Work"); // no row carries it
    model.automation()->removeLabel("Nobody");
    ASSERT_TRUE(Config::write({row("S", "999", "Lucru", "Sent Items", "Only")}));
    model.automation()->removeLabel("Only"); // only a sent row carries it
    model.automation()->mergeLabel("Only", "Work");
    // One check after all the requests is enough: a merge or removal that is accepted sets the
    // flag and the step before its call returns.
    EXPECT_EQ(model.automation()->labelBusy(), std::nullopt);
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_FALSE(QFile::exists(Paths::removeSpec()));
}

// The engine only waits and answers OK, so remove-label.out alone decides. The last complete OK
// line counts, with the messages changed in its second field and the failures in its fourth: "OK 1
// 1 0" followed by "OK 7 1 4" and noise means 4 failures. With no such line the change has failed
// with a count of 0. A count that does not read is taken as 0, so "many" and "none" give a success
// with 0 messages.
TEST_F(LabelChanges, OutcomeFilesDecide) {
    struct Case {
        const char* what;
        const char* out; // remove-label.out as the engine leaves it; nullptr: none
        bool merge;
        bool ok;
        const char* text;
    };
    const Case cases[] = {
        {"all messages", "OK\t12\t3\t0\n", false, true, "Label “Work” removed from 12 messages."},
        {"all, merged", "OK\t1234\t3\t0\n", true, true,
         "“Work” merged into “Home”: 1,234 messages now carry “Home”."},
        {"some failed", "OK\t12\t3\t2\n", false, false,
         "Some messages could not be updated (2). The label was kept; you can try again."},
        {"some failed, merged", "OK\t12\t3\t2\n", true, false,
         "Some messages could not be updated (2). Nothing was lost; you can merge again to "
         "finish."},
        {"the last OK line wins", "OK\t1\t1\t0\nOK\t7\t1\t4\nnoise\n", false, false,
         "Some messages could not be updated (4). The label was kept; you can try again."},
        {"no file", nullptr, false, false,
         "Some messages could not be updated (0). The label was kept; you can try again."},
        {"no whole OK line", "OK\t12\t3\nERR\tx\t1\t0\n", false, false,
         "Some messages could not be updated (0). The label was kept; you can try again."},
        {"counts that do not read", "OK\tmany\t3\tnone\n", false, true,
         "Label “Work” removed from 0 messages."},
    };
    for (const Case& c : cases) {
        SetUp();
        const char* mode = c.merge ? "merge-label" : "remove-label";
        // The first fault holds the engine for 1500 ms, the time in which the test writes the
        // outcome file. The second replaces the real work with a bare OK.
        qputenv("DOVANE_FAULTS", QByteArray(mode) + "\tdelay\t1500\n" + mode + "\tanswer\tOK");
        Model model;
        if (c.merge)
            model.automation()->mergeLabel("Work", "Home");
        else
            model.automation()->removeLabel("Work");
        ASSERT_TRUE(engineStarted(mode)) << c.what;
        if (c.out) writeFile(Paths::removeOut(), c.out);
        ASSERT_TRUE(idle(model)) << c.what;
        EXPECT_EQ(c.ok ? model.message() : model.errorText(), c.text) << c.what;
        EXPECT_EQ(c.ok ? model.errorText() : model.message(), std::nullopt) << c.what;
        // A failure keeps every row. A merge gives the Inbox row the value "Home", and a removal
        // drops it; in both cases the sent row with the same value stays.
        const QList<ConfigRow> after = !c.ok     ? rows
                                       : c.merge ? relabeled("Work", "Home")
                                                 : QList<ConfigRow>({rows[1], rows[2], rows[3]});
        EXPECT_EQ(Config::read(), after) << c.what;
        EXPECT_EQ(lastEvent().value(0), c.ok ? (c.merge ? "labelMerge" : "labelRemove") : "")
            << c.what;
        EXPECT_FALSE(QFile::exists(Paths::removeOut())) << c.what;
        EXPECT_EQ(fx::labels()["1.M1.h"], QStringList{"Work"})
            << c.what; // the engine only answered
    }
}

// However the run ends, the flag has to clear and the step has to return to home. Every ending but
// success must leave config.tsv as it was.
TEST_F(LabelChanges, TheBusyFlagLastsForTheRunOnEveryPath) {
    struct Case {
        const char* what;
        const char* fault;
        bool cancel;
        bool outlookGone;
        const char* error;
    };
    // In the cancel case the engine waits 20 seconds, so the run is still going when it is
    // canceled. The expected text is the same as for a missing outcome file, with a count of 0.
    const Case cases[] = {
        {"success", "remove-label\tdelay\t1000", false, false, nullptr},
        {"refusal", "remove-label\tdelay\t1000\nremove-label\trefuse\tbusy", false, false,
         "Another Dovane task is running. Try again in a minute. (error code: DV-105)"},
        {"cancel", "remove-label\tdelay\t20000", true, false,
         "Some messages could not be updated (0). The label was kept; you can try again."},
        {"mail client not running", "", false, true,
         "Outlook is not running and could not be started. (error code: DV-102)"},
    };
    for (const Case& c : cases) {
        SetUp();
        qputenv("DOVANE_FAULTS", c.fault);
        if (c.outlookGone) {
            platform::MailClientFacts facts;
            facts.running = false;
            writeFile(fx::root() + '/' + facts.fileName(), facts.serialize());
        }
        Model model;
        model.automation()->removeLabel("Work");
        // With the mail client gone there is no running engine to wait for, so the checks made
        // during a run are left out.
        if (!c.outlookGone) {
            EXPECT_EQ(model.automation()->labelBusy(), "Removing label “Work”…") << c.what;
            ASSERT_TRUE(engineStarted("remove-label")) << c.what;
            // Every other request waits for this one to end, and is then forgotten.
            model.automation()->removeLabel("Home");
            model.automation()->mergeLabel("Home", "Work");
            EXPECT_EQ(model.automation()->renameLabel("Home", "Casa"), std::nullopt);
            // "work" matches an existing label and would normally bring up a merge question at
            // once. While a run is going, not even that question may appear.
            EXPECT_EQ(model.automation()->renameLabel("Home", "work"), std::nullopt);
            EXPECT_EQ(model.automation()->mergeAsk(), std::nullopt);
            EXPECT_EQ(model.automation()->labelBusy(), "Removing label “Work”…") << c.what;
            if (c.cancel) model.cancelRun();
        }
        ASSERT_TRUE(idle(model)) << c.what;
        EXPECT_EQ(model.automation()->labelBusy(), std::nullopt) << c.what;
        EXPECT_EQ(model.step(), Step::home) << c.what;
        EXPECT_EQ(model.errorText(), c.error ? std::optional<QString>(c.error) : std::nullopt)
            << c.what;
        EXPECT_EQ(Config::read(), c.error ? rows : QList<ConfigRow>({rows[1], rows[2], rows[3]}))
            << c.what;
        // "Home" is still on the message, so the requests made during the run were not kept and
        // carried out afterwards.
        EXPECT_EQ(fx::labels()["4.M4.h"], QStringList({"Home", "Extra"})) << c.what;
        EXPECT_FALSE(QFile::exists(Paths::removeSpec())) << c.what;
    }

    // A rename clears the flag as its answer arrives, and leaves the step alone.
    SetUp();
    qputenv("DOVANE_FAULTS", "rename-label\tdelay\t1000");
    Model model;
    model.automation()->renameLabel("Work", "Job");
    ASSERT_TRUE(engineStarted("rename-label"));
    // An accepted removal would set the step to working, so the step staying at home shows that
    // this one was ignored.
    model.automation()->removeLabel("Home");
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.automation()->labelBusy(), "Renaming “Work”…");
    ASSERT_TRUE(idle(model));
    EXPECT_EQ(model.message(), "Label renamed: Work → Job.");
    EXPECT_EQ(Config::read(), relabeled("Work", "Job"));
}

TEST_F(LabelChanges, ALabelListThatCannotBeSavedIsReported) {
    qputenv("DOVANE_FAULTS", "remove-label\tdelay\t1500\nremove-label\tanswer\tOK");
    Model model;
    model.automation()->removeLabel("Work");
    ASSERT_TRUE(engineStarted("remove-label"));
    // Written while this process can still write files. The outcome reports no failures, so saving
    // config.tsv is the only thing left that can go wrong.
    writeFile(Paths::removeOut(), "OK\t2\t1\t0\n");
    // From here on this process cannot grow a file past a few bytes; the engine runs on.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error that the program can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    // Only the soft limit is lowered, so the process may raise it again later. 16 bytes is less
    // than a single row of config.tsv takes.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and asserted only after the limit and the handler are back. An assertion
    // that left the test here would leave later tests in this process unable to write their files.
    const bool ended = idle(model);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(ended);
    EXPECT_EQ(model.errorText(), model.t("lbl.err.notSaved"));
    EXPECT_EQ(model.message(), std::nullopt);
    // The failed save must not have cut or replaced the old file: all its rows are still there.
    EXPECT_EQ(Config::read(), rows);
}

} // namespace
