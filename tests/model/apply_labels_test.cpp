// Applying the label plan through the real stand-in engine: the label table, the engine run
// with its progress, the result lines, refusals, and what follows a stop.
#include "foundation/Config.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "tests/model/MailboxModelFixture.h"

#include <QFile>

#include <csignal>
#include <sys/resource.h>

namespace fx = mailbox_fixture;
using testing_support::readFile;

namespace {

// While it lives, no file of this process may grow beyond `bytes`: writes past it fail.
class FileSizeLimit {
public:
    // Keeps the old limits for the destructor and lowers only the soft one. An ordinary process
    // may raise its soft limit again up to the hard limit, but could not raise the hard limit
    // back.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }
    // Not copyable, since a copy going away would lift the limit while the original still lives.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
};

// A fault line making `mode` answer `text` (TAB, line feed and backslash escaped).
QByteArray answerFault(const QString& mode, const QString& text) {
    QString value = text;
    // The backslash goes first. Were it last, the backslash that stands for a TAB in "\t" would
    // itself be doubled, and the engine would read a backslash and a letter instead of a TAB.
    value.replace('\\', "\\\\").replace('\t', "\\t").replace('\n', "\\n");
    return (mode + "\tanswer\t" + value).toUtf8();
}

class ApplyLabels : public MailboxModelTest {
protected:
    // The mailbox shared by the tests: three messages in the top folder of "work", dated a day
    // apart, and one in Projects. The first test therefore expects 4 labelled in all and +3 for
    // Inbox.
    void SetUp() override {
        MailboxModelTest::SetUp();
        fx::account("work", "Lucru", "exchange");
        for (int i = 0; i < 3; ++i)
            fx::message("work", "", QString("%1.M%1.h:2,S").arg(i), kSpring.addDays(i));
        fx::message("work", ".Projects", "p.Mp.h:2,", kSpring);
    }

    // A folder id of the account "work", by its path.
    static QString folderId(const QString& path) { return fx::folderIds().value("work/" + path); }
};

TEST_F(ApplyLabels, ThePlanIsWrittenAppliedAndShownOnTheDoneStep) {
    Model model;
    scan(model);
    // An open confirmation and an old message are set up here so that the checks after
    // applyLabels() prove that it clears both.
    model.labeling()->setConfirmingApply(true);
    model.setMessage("old");
    model.labeling()->applyLabels();
    EXPECT_FALSE(model.labeling()->confirmingApply());
    EXPECT_EQ(model.message(), std::nullopt);
    EXPECT_EQ(model.step(), Step::applying);
    EXPECT_EQ(model.progress(), 0.0);
    EXPECT_TRUE(model.polling());
    // The table is read back before the run's end is waited for. Its rows are still marked pending
    // here, and the mark goes away only once the run has been taken in.
    const QList<ConfigRow> written = Config::read();
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(
        std::all_of(written.begin(), written.end(), [](const ConfigRow& r) { return r.pending; }));
    EXPECT_EQ(State::get("firstRun"), "2026-03-14 09:30");

    ASSERT_TRUE(waitFor([&] { return model.step() == Step::done; }));
    EXPECT_FALSE(model.polling());
    EXPECT_EQ(model.labeling()->labelled(), 4);
    EXPECT_EQ(model.labeling()->errorCount(), 0);
    const QList<ApplyResult> rows = model.labeling()->resultRows();
    // The id of a result row is its position in the list, starting at 0.
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].id, i);
    const auto inbox = std::find_if(rows.begin(), rows.end(),
                                    [](const ApplyResult& r) { return r.folder == "Inbox"; });
    ASSERT_NE(inbox, rows.end());
    EXPECT_EQ(inbox->acc, "Lucru");
    EXPECT_EQ(inbox->added, 3);
    EXPECT_EQ(inbox->had, 0);
    EXPECT_EQ(inbox->found, 3);
    EXPECT_EQ(inbox->kind, ApplyResult::Kind::ok);
    EXPECT_TRUE(model.labeling()->results().contains("Inbox: +3"));
    // The accounts run parallel to the result rows: one entry for each row, at the same index.
    EXPECT_EQ(model.labeling()->resultAccounts().size(), model.labeling()->resultRows().size());
    EXPECT_EQ(model.labeling()->resultAccounts().first(), "Lucru");
    EXPECT_FALSE(fx::labels().value("0.M0.h").isEmpty());
    // The status was read again after the run: nothing is pending now.
    EXPECT_EQ(model.health()->status().pending, 0);
    EXPECT_EQ(model.health()->configRows(), Config::read());
    EXPECT_EQ(History::read().last().type, "apply");

    // A later run keeps the first stamp.
    clock.advanceSecs(86400);
    // The clock now stands one day later, at 2026-03-15 09:30, so a stamp written again by the
    // second run would differ from the first.
    scan(model);
    model.labeling()->applyLabels();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::done; }));
    EXPECT_EQ(State::get("firstRun"), "2026-03-14 09:30");
}

// The choice is saved before the engine runs: a table that could not be read is kept as it is,
// a save that failed says so, and in both cases the engine never runs on the old table.
TEST_F(ApplyLabels, ATableThatCannotBeReadOrWrittenStopsBeforeTheEngine) {
    Model model;
    scan(model);
    // The first line is well formed, but the byte 0xff can never occur in UTF-8. The readable part
    // must not be saved over the file, so the bytes are compared as a whole afterwards.
    const QByteArray unreadable = "F\t7\tLucru\tInbox\tKept\n\xff\n";
    testing_support::writeFile(Paths::config(), unreadable);
    model.labeling()->applyLabels();
    EXPECT_EQ(model.errorText(), model.t("err.configRead"));
    EXPECT_EQ(readFile(Paths::config()), unreadable);
    EXPECT_NE(model.step(), Step::applying);
    EXPECT_FALSE(model.polling());

    // With the file gone, reading no longer stands in the way and the next attempt gets as far as
    // writing, which is the failure wanted now.
    QFile::remove(Paths::config());
    {
        // Files may grow no longer: the new table cannot be written.
        const FileSizeLimit full(0);
        // Only this call runs under the limit. The block ends right after it, so the checks below
        // and the fixture can write files again.
        model.labeling()->applyLabels();
    }
    EXPECT_EQ(model.errorText(), model.t("err.configWrite"));
    // A failed save leaves no empty or half-written table behind that a later read could take for
    // the user's choice.
    EXPECT_FALSE(QFile::exists(Paths::config()));
    EXPECT_NE(model.step(), Step::applying);
    EXPECT_FALSE(model.polling());
    EXPECT_TRUE(fx::labels().value("0.M0.h").isEmpty());
}

TEST_F(ApplyLabels, ResultLinesOfTheAnswer) {
    // The lists results and accounts match entry by entry; a line that names no account gives an
    // empty string, so that the two stay equally long.
    struct Case {
        const char* what;
        QString answer;
        QStringList results;
        QStringList accounts;
        int labelled;
        int errors;
    };
    // An R line holds the folder, the added count, the errors, the account, the count that had the
    // label already, the count found and the labels. The last four may be missing, but three
    // fields in all are too few. An added count of "007" is shown as written and summed as 7, an
    // unreadable error count is 0, and an E line counts as one error.
    const Case cases[] = {
        {"all eight fields",
         "OK\t12\nR\tInbox\t12\t1\tLucru\t3\t16\tClients,Clients 2024",
         {"Inbox: +12"},
         {"Lucru"},
         12,
         1},
        {"four fields, the error count unreadable",
         "R\tInbox\t007\tx",
         {"Inbox: +007"},
         {""},
         7,
         0},
        {"an error line of three fields",
         "E\tArhiva\tnot found",
         {"Arhiva: ⚠︎ not found"},
         {""},
         0,
         1},
        {"short and unknown lines are ignored",
         "OK\nR\tInbox\t5\nX\ta\tb\tc\nE\tArhiva\tgone\tLucru\nR\tA\t1\t0",
         {"Arhiva: ⚠︎ gone", "A: +1"},
         {"Lucru", ""},
         1,
         1},
        {"only OK", "OK", {}, {}, 0, 0},
    };
    Model model;
    for (const Case& c : cases) {
        // The text comes back as the answer of an engine run, so each case passes through the
        // whole path from resume() to the done step and not just through the parser.
        qputenv("DOVANE_FAULTS", answerFault("apply", c.answer));
        // An old error must not outlive a run that ended well.
        model.setErrorText("old");
        model.automation()->resume();
        ASSERT_TRUE(waitFor([&] { return model.step() == Step::done; })) << c.what;
        EXPECT_EQ(model.errorText(), std::nullopt) << c.what;
        EXPECT_EQ(model.labeling()->results(), c.results) << c.what;
        EXPECT_EQ(model.labeling()->resultAccounts(), c.accounts) << c.what;
        EXPECT_EQ(model.labeling()->labelled(), c.labelled) << c.what;
        EXPECT_EQ(model.labeling()->errorCount(), c.errors) << c.what;
        // Without leaving the done step, the wait of the next case would be satisfied at once by
        // the step of this one.
        model.setStep(Step::home);
    }

    // Lines end at any line break.
    model.labeling()->readApplyAnswer("OK\r\nR\tA\t1\t0\rE\tB\tx\u2028R\tC\t2\t0");
    EXPECT_EQ(model.labeling()->results(), QStringList({"A: +1", "B: ⚠︎ x", "C: +2"}));
    EXPECT_EQ(model.step(), Step::done);
    model.setStep(Step::home);

    // The first case's record in full.
    qputenv("DOVANE_FAULTS", answerFault("apply", cases[0].answer));
    model.automation()->resume();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::done; }));
    ASSERT_EQ(model.labeling()->resultRows().size(), 1);
    const ApplyResult& r = model.labeling()->resultRows().first();
    EXPECT_EQ(r.id, 0);
    // The comma between the two label names in the answer is shown with a space after it.
    EXPECT_EQ(r.label, "Clients, Clients 2024");
    // The numbers add up: 12 added, 3 that had the label and 1 error make the 16 found.
    EXPECT_EQ(r.found, 16);
    EXPECT_EQ(r.added, 12);
    EXPECT_EQ(r.had, 3);
    EXPECT_EQ(r.errs, 1);
    EXPECT_EQ(r.kind, ApplyResult::Kind::ok);
}

TEST_F(ApplyLabels, RefusalsAndAnswersOfAnEngineThatDiedGoHomeWithTheirText) {
    struct Case {
        QByteArray fault;
        QString text;
    };
    Config::write({{"D", folderId("Inbox"), "Lucru", "Inbox", "Mail", true, 0, "", true}});
    Model model;
    // An answer needs at least one readable line. A missing OK alone is no failure, as the
    // previous test shows, but the R line here has three fields, one too few, so the whole answer
    // is treated as that of a dead engine. Its text, when there is one, becomes part of the error.
    const Case cases[] = {
        {answerFault("apply", "ERR\tbusy"), model.codeText("err.busy", "DV-105")},
        {answerFault("apply", ""), model.codeText("err.other", "DV-198")},
        {answerFault("apply", "garbage"), model.codeText("err.other", "DV-198", "garbage")},
        {answerFault("apply", "R\tInbox\t5"), model.codeText("err.other", "DV-198", "R\tInbox\t5")},
        {"apply\tcrash-after\t0", model.codeText("err.other", "DV-198")}, // died at once
    };
    for (const Case& c : cases) {
        qputenv("DOVANE_FAULTS", c.fault);
        // Results of an earlier run stay on a refusal, because nothing of the failed answer is
        // taken in.
        model.labeling()->setResults({"earlier"});
        model.automation()->resume();
        ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; })) << c.fault.data();
        EXPECT_EQ(model.errorText(), c.text) << c.fault.data();
        EXPECT_EQ(model.labeling()->results(), QStringList{"earlier"}) << c.fault.data();
        EXPECT_FALSE(model.polling());
    }
    // The code shown to the user is also recorded in the codes file.
    EXPECT_TRUE(readFile(Paths::codes()).contains("DV-198"));
}

TEST_F(ApplyLabels, AStopBeforeAnyFolderGoesHome) {
    const QString inbox = folderId("Inbox");
    Config::write({{"D", inbox, "Lucru", "Inbox", "Mail", true, 0, "", true}});
    // Holds the engine back so that the stop arrives before it has worked on a folder.
    qputenv("DOVANE_FAULTS", "apply\tdelay\t20000");
    Model model;
    model.automation()->resume();
    // The lock naming "apply" shows that the engine is really running; a stop before that would
    // test something else.
    ASSERT_TRUE(waitFor([&] { return readFile(Paths::runLock()).contains("\tapply\t"); }));
    model.cancelRun();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    // No label was stored, so there is nothing to put back and no recovery starts.
    EXPECT_FALSE(model.automation()->recovering());
    EXPECT_EQ(model.errorText(), std::nullopt);
    const HistoryEvent last = History::read().last();
    EXPECT_EQ(last.type, "canceled");
    EXPECT_EQ(last.a, "apply");
    EXPECT_EQ(last.b, "");
}

TEST_F(ApplyLabels, AStopInTheMiddleOfAFolderPutsTheFolderBack) {
    // More than two slices of 50: 120 messages leave work to do even when the stop arrives after
    // the second slice.
    for (int i = 0; i < 120; ++i)
        fx::message("work", ".Big", QString("b%1.Mb%1.h:2,S").arg(i), kSpring);
    const QString big = folderId("Big");
    Config::write({{"D", big, "Lucru", "Big", "Bulk", true, 0, "", true}});
    // Slows the engine between its steps, which gives the test time to see the first slice and
    // stop the run there.
    qputenv("DOVANE_FAULTS", "apply\tstep-delay\t25");
    Model model;
    model.automation()->resume();
    // Stopped once the first slice of labels is stored and journaled.
    ASSERT_TRUE(
        waitFor([&] { return readFile(fx::root() + "/messages.tsv").count("\tBulk") >= 50; }));
    // The journal has to exist at this point, since the recovery below takes from it what to put
    // back.
    ASSERT_TRUE(QFile::exists(Paths::inflight()));
    model.cancelRun();
    // The stop leads on to the recovery by itself; the test does not ask for it. While it runs,
    // the step is working, and home follows only afterwards.
    ASSERT_TRUE(waitFor([&] { return model.automation()->recovering(); }));
    EXPECT_EQ(model.step(), Step::working);
    EXPECT_EQ(model.workingTitle(), model.t("rec.running"));
    ASSERT_TRUE(waitFor([&] { return !model.automation()->recovering(); }));
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.errorText(), std::nullopt);
    // One stored slice of 50, or two when the stop came late.
    const QStringList putBack = {model.t("rec.done", {{"n", "50"}}),
                                 model.t("rec.done", {{"n", "100"}})};
    EXPECT_TRUE(putBack.contains(model.message().value_or("")))
        << model.message().value_or("").toStdString();
    EXPECT_FALSE(QFile::exists(Paths::inflight()));
    EXPECT_FALSE(model.automation()->interruptedMarking());
    // No message in the mailbox may keep a category, whichever slice it belonged to.
    for (const auto& [base, categories] : fx::labels().asKeyValueRange())
        EXPECT_TRUE(categories.isEmpty()) << base.toStdString();
    ASSERT_EQ(Config::read().size(), 1);
    EXPECT_TRUE(Config::read().first().pending); // labeled again by a later run
    QStringList types;
    // The whole history is searched instead of its last event, because the recovery ran after the
    // stop.
    for (const HistoryEvent& e : History::read())
        types << e.type + ":" + e.a;
    EXPECT_TRUE(types.contains("canceled:apply")) << types.join(' ').toStdString();
}

} // namespace
