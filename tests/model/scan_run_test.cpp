// The scan run against the real stand-in engine over a small Maildir: the account choice, the
// scan, its failures, and the folder lists and plan that follow; also the account preselection
// and the role ranks read back from the scan file.
#include "foundation/ErrCode.h"
#include "foundation/History.h"
#include "foundation/State.h"
#include "model/AccountChoice.h"
#include "platform/MailClientFacts.h"
#include "tests/model/MailboxModelFixture.h"

namespace fx = mailbox_fixture;
using testing_support::writeFile;

namespace {

class ScanRun : public MailboxModelTest {
protected:
    // Gives each test one account, Lucru, with an inbox, a chain of three nested folders and a
    // sent folder. Dots in a Maildir folder name separate levels, so ".Projects.Renovation.Phase
    // 1" is Projects/Renovation/Phase 1. The expected folder lists and counts below follow from
    // these five messages.
    void SetUp() override {
        MailboxModelTest::SetUp();
        fx::account("work", "Lucru", "exchange");
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", ".Projects", "2.M2.h:2,", kSpring);
        fx::message("work", ".Projects.Renovation", "3.M3.h:2,", kSpring);
        fx::message("work", ".Projects.Renovation.Phase 1", "4.M4.h:2,", kSpring);
        // Dated a year before the others, so the single sent item must take its year from the
        // message itself.
        fx::message("work", ".Sent Items", "5.M5.h:2,S", kSpring.addYears(-1));
    }
};

TEST_F(ScanRun, TwoAccountsAreOfferedThenTheChosenOneIsScannedIntoAPlan) {
    // A second account is what makes the choice appear; with Lucru alone the scan goes straight
    // on.
    fx::account("local", "Pe acest Mac", "local");
    fx::message("local", "", "9.M9.h:2,S", kSpring);
    Model model;
    model.scan()->startScan();
    // Checked without waiting: startScan() sets the step and label before it returns, and the
    // results arrive later, while waitFor runs.
    EXPECT_EQ(model.step(), Step::scanning);
    EXPECT_EQ(model.progressLabel(), model.t("pick.reading"));
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::pickAccounts; }));
    EXPECT_EQ(model.scan()->pickNames(), QStringList({"Pe acest Mac", "Lucru"}));
    EXPECT_EQ(model.scan()->pickSelected(), Model::TextSet({"Pe acest Mac", "Lucru"}));

    // The choice is saved as soon as it is confirmed, before the scan has produced anything.
    model.scan()->setPickSelected({"Lucru"});
    model.scan()->confirmPick();
    EXPECT_EQ(State::get("scanAccounts"), "Lucru");
    EXPECT_EQ(model.step(), Step::scanning);
    EXPECT_TRUE(model.polling());
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::ready; }));
    EXPECT_FALSE(model.polling());
    EXPECT_EQ(model.errorText(), std::nullopt);

    EXPECT_EQ(model.labeling()->plan().nodes.size(), 6);
    const QString phase = idOf(model, "Phase 1");
    const QString renovation = idOf(model, "Renovation");
    EXPECT_EQ(model.labeling()->plan().pathNames(phase),
              QStringList({"Projects", "Renovation", "Phase 1"}));
    // Phase 1 lies two levels below Projects. In a fresh plan effective() resolves it to the top
    // folder's name, and Renovation, the node between them, starts collapsed.
    EXPECT_EQ(model.labeling()->plan().effective(phase), "Projects");
    EXPECT_EQ(model.labeling()->collapsedNodes(), Model::TextSet{renovation});
    EXPECT_EQ(model.labeling()->readyAcc(), "Lucru");
    EXPECT_EQ(model.scan()->activeAcc(), "Lucru");
    EXPECT_EQ(model.exportRun()->activeExportAcc(), "Lucru");
    EXPECT_EQ(model.scan()->accountTypes(), (Model::TextMap{{"Lucru", "exchange"}}));
    QStringList paths;
    for (const FolderItem& f : model.scan()->folderItems())
        paths << f.path;
    EXPECT_EQ(paths, QStringList({"Inbox", "Projects", "Projects/Renovation",
                                  "Projects/Renovation/Phase 1"}));
    // The sent folder is missing from the folder list above because it is listed by year here
    // instead.
    ASSERT_EQ(model.scan()->sentItems().size(), 1);
    EXPECT_EQ(model.scan()->sentItems()[0].year, 2022);
    EXPECT_FALSE(model.health()->status().lastScan.isEmpty());
    EXPECT_TRUE(notifications().contains("sound\tscan"));

    // The next scan preselects the saved choice.
    model.scan()->startScan();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::pickAccounts; }));
    // Both accounts are offered again, but only the saved one is ticked, unlike the first time,
    // when nothing was saved and both were.
    EXPECT_EQ(model.scan()->pickSelected(), Model::TextSet{"Lucru"});
}

TEST_F(ScanRun, OneAccountIsScannedWithoutAChoice) {
    Model model;
    // The argument is the step the run ends on in place of ready.
    model.scan()->startScan(Step::exportWhere);
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::exportWhere; }));
    EXPECT_EQ(model.scan()->pickNames(), QStringList{"Lucru"});
    // No question was asked, so no choice is stored; a saved name would narrow the preselection of
    // later scans.
    EXPECT_EQ(State::get("scanAccounts"), "");
    EXPECT_EQ(model.exportRun()->exportItems().size(), 5);
}

TEST_F(ScanRun, FailuresEndAtHomeWithTheirText) {
    // Used only to build the expected texts, so the models under test start fresh in each case.
    Model probe;
    struct Case {
        const char* faults;
        const char* code;
        QString text;
    };
    // Each fault names the run it hits, accounts or scan, then how it fails. An unexpected answer
    // is quoted in the error text up to 24 characters, so the 30 of "thirty characters of
    // nonsense!" end at "non"; an empty answer adds no quote.
    const Case cases[] = {
        {"accounts\trefuse\tbusy", "DV-105", probe.codeText("err.busy", "DV-105")},
        {"accounts\tanswer\tERR", "DV-199", probe.codeText("err.other", "DV-199")},
        {"scan\trefuse\tautomation", "DV-103", probe.codeText("err.automation", "DV-103")},
        {"scan\tanswer\tthirty characters of nonsense!", "DV-198",
         probe.codeText("err.other", "DV-198", "thirty characters of non")},
        {"scan\tanswer\t", "DV-198", probe.codeText("err.other", "DV-198")},
    };
    for (const Case& c : cases) {
        qputenv("DOVANE_FAULTS", c.faults);
        Model model;
        // Left over from before the scan, and expected to be gone afterwards even though the scan
        // fails.
        model.setMessage("earlier");
        model.scan()->startScan();
        // startScan() has already moved the step to scanning, so reaching home means the run is
        // over, not that it has yet to begin.
        ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; })) << c.faults;
        EXPECT_EQ(model.errorText(), c.text) << c.faults;
        EXPECT_EQ(model.message(), std::nullopt);
        EXPECT_FALSE(model.polling());
        EXPECT_TRUE(model.labeling()->plan().nodes.isEmpty());
        const QStringList noted = QString::fromUtf8(testing_support::readFile(Paths::codes()))
                                      .split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(noted.isEmpty());
        // Reads the last line, since earlier passes of the loop may have left theirs above it; the
        // code is the second tab-separated field.
        EXPECT_EQ(noted.last().section('\t', 1, 1), c.code) << c.faults;
    }
}

TEST_F(ScanRun, NoMailClientNoScan) {
    platform::MailClientFacts facts;
    facts.running = false;
    writeFile(fx::root() + '/' + facts.fileName(), facts.serialize());
    Model model;
    model.scan()->startScan();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    EXPECT_EQ(model.errorText(), model.codeText("err.notRunning", "DV-102"));
}

TEST_F(ScanRun, StoppingTheScanRecordsTheCancelAndKeepsThePreviousResult) {
    Model model;
    model.scan()->startScan();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::ready; }));
    // A copy taken from a finished scan, to compare with the plan after the canceled one.
    const LabelPlan before = model.labeling()->plan();
    // Slows only the scan run, which leaves time to cancel it while it holds the lock.
    qputenv("DOVANE_FAULTS", "scan\tdelay\t20000");
    model.scan()->startScan();
    // The accounts run takes the lock first; stop the scan's own run.
    ASSERT_TRUE(
        waitFor([&] { return testing_support::readFile(Paths::runLock()).contains("\tscan\t"); }));
    model.cancelRun();
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::home; }));
    // A cancel is no failure: home shows no error and the plan in memory stays, though the scan
    // file is gone. The history is where the cancel can be seen.
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_EQ(model.labeling()->plan(), before);
    EXPECT_FALSE(QFile::exists(Paths::scan()));
    const QList<HistoryEvent> events = History::read();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.back().type, "canceled");
    EXPECT_EQ(events.back().a, "scan");
}

TEST_F(ScanRun, FreeSpaceWorkRefusesTheScan) {
    Model model;
    model.cleanup()->setBusy(true);
    model.scan()->startScan();
    // The refusal happens inside startScan() itself, so nothing is awaited; the absent accounts
    // file shows that not even the first run was started.
    EXPECT_EQ(model.step(), Step::home);
    EXPECT_EQ(model.errorText(), model.t("err.cleanupBusy"));
    EXPECT_FALSE(QFile::exists(Paths::accounts()));
}

TEST_F(ScanRun, TheExportFlowScansFirstWhenNothingWasScanned) {
    Model model;
    model.setErrorText(QString("old"));
    model.setMessage(QString("old"));
    model.exportRun()->startExport(); // nothing scanned yet: a scan that ends on the choice
    EXPECT_EQ(model.step(), Step::scanning);
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_EQ(model.message(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return model.step() == Step::exportPick; }));
    EXPECT_FALSE(model.exportRun()->exportItems().isEmpty());

    // Back to home first, so that the refused export can be seen to leave the step alone.
    model.setStep(Step::home);
    model.cleanup()->setBusy(true);
    model.exportRun()->startExport();
    EXPECT_EQ(model.errorText(),
              "Free space is still working. Wait for it to finish, then try again.");
    EXPECT_EQ(model.step(), Step::home);

    // With the folders of the last scan the choice opens at once, without a scan.
    model.cleanup()->setBusy(false);
    model.exportRun()->startExport();
    EXPECT_EQ(model.step(), Step::exportPick);
}

TEST(AccountChoice, Preselection) {
    struct Case {
        QStringList names;
        const char* saved;
        QSet<QString> chosen;
    };
    // With nothing saved, or no saved name still present, up to three accounts are all chosen and
    // four or more are left for the user to pick. Saved names are separated by "|"; those that no
    // longer exist are ignored, and a trailing separator adds no empty name. " A" does not match
    // the saved "A", so that case falls back to choosing both.
    const Case cases[] = {
        {{"A", "B"}, "", {"A", "B"}},
        {{"A", "B", "C"}, "Gone", {"A", "B", "C"}},
        {{"A", "B", "C", "D"}, "", {}},
        {{"A", "B", "C", "D"}, "B|Gone|D", {"B", "D"}},
        {{"A", "B"}, "A|", {"A"}},
        {{" A", "B"}, "A", {" A", "B"}}, // names are compared as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccountChoice::preselect(c.names, c.saved), c.chosen) << c.saved;
}

TEST(AccountChoice, BlankLinesAreNoAccounts) {
    const QString path = testing_support::baseDir() + "/accounts.txt";
    // Only lines with no characters drop out. The CR is removed with its line break, but the space
    // in "Work " and the line of two spaces are kept, as names are compared exactly as written.
    writeFile(path, "Work \r\n\n  \nPe acest Mac\n");
    EXPECT_EQ(AccountChoice::read(path), QStringList({"Work ", "  ", "Pe acest Mac"}));
    EXPECT_TRUE(AccountChoice::read(path + ".missing").isEmpty());
}

TEST_F(ScanRun, RoleRanksFollowTheScanFileAtMostOnceASecond) {
    // The rank is the seventh field in both row kinds: 1 for folder 1 and 2 for folder 2. Folder 3
    // has no such field.
    writeFile(Paths::scan(), "T\tW\t1\t0\tInbox\t3\t1\nF\tW\t2\tSent\t\t1\t2\nF\tW\t3\tA\t\t1\n");
    const auto row = [](const QString& kind, const QString& fid) {
        return ConfigRow{kind, fid, "W", "", "x", false, 0, "", true};
    };
    // The ranks are kept between calls, so the clock first moves past the one-second window of any
    // earlier look at the file.
    clock.advanceSecs(10);
    EXPECT_EQ(ScanFlow::roleRank(row("D", "1")), 1);
    EXPECT_EQ(ScanFlow::roleRank(row("F", "2")), 2);
    EXPECT_EQ(ScanFlow::roleRank(row("D", "3")), 9); // an "F" row without a rank
    // Sent rows get 2 whatever the file says: folder 1 has rank 1 there, as the "D" row showed.
    EXPECT_EQ(ScanFlow::roleRank(row("S", "1")), 2);
    EXPECT_EQ(ScanFlow::roleRank(row("D", "404")), 9);

    writeFile(Paths::scan(), "T\tW\t1\t0\tInbox\t3\t5\n");
    touch(Paths::scan(), 5);
    clock.advanceMSecs(500);
    EXPECT_EQ(ScanFlow::roleRank(row("D", "1")), 1); // looked at less than a second ago
    clock.advanceMSecs(600);
    // 500 + 600 = 1100 ms since the file was last looked at. The call at 500 ms must not restart
    // the window, or this one would still answer 1.
    EXPECT_EQ(ScanFlow::roleRank(row("D", "1")), 5);
    const QDateTime stamp = ScanFlow::roleStamp();
    EXPECT_TRUE(stamp.isValid());

    QFile::remove(Paths::scan());
    clock.advanceSecs(2);
    // Once the file is gone the remembered ranks go too: folder 1 falls back to 9, like an unknown
    // id, and does not keep its 5.
    EXPECT_EQ(ScanFlow::roleRank(row("D", "1")), 9);
    EXPECT_FALSE(ScanFlow::roleStamp().isValid());
}

} // namespace
