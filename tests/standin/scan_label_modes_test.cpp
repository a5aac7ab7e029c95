// The stand-in engine's scanning and labeling modes, run as the program runs them (a real child
// process over a real Maildir tree), their files and answers read by the program's own readers.
#include "engine/Engine.h"
#include "foundation/ApplyResult.h"
#include "foundation/Config.h"
#include "foundation/History.h"
#include "foundation/Paths.h"
#include "foundation/State.h"
#include "model/LabelOutcome.h"
#include "model/LabelPlan.h"
#include "model/ScanFile.h"
#include "model/TrialAnswers.h"
#include "standin/Mailbox.h"
#include "tests/standin/MailboxFixture.h"

#include <QFile>

namespace fx = mailbox_fixture;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

using mailbox_fixture::kSpring;

// SetUp gives each test the same tree. The work account, shown as Lucru, has two messages in
// Inbox, one in Projects, one in its subfolder Renovation and three in Sent Items; the local
// account has one. The totals expected below, such as 7 for a scan of Lucru and 4 for an apply,
// are sums over these files, so adding a message here shifts them.
class ScanLabelModesTest : public LabelingMailboxTest {
protected:
    void SetUp() override {
        LabelingMailboxTest::SetUp();
        // kSpring falls in April 2023, so Inbox spans 2023 and 2024, and Sent Items has one
        // message from 2022 and two from 2023. The year labels and year counts below rest on these
        // offsets.
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        fx::message("work", ".Projects", "3.M3.h:2,", kSpring);
        // This message lies in the new directory and its name has no info part, so the modes must
        // also find mail that no client has moved to cur yet.
        fx::message("work", ".Projects.Renovation", "4.M4.h", kSpring, "new");
        fx::message("work", ".Sent Items", "5.M5.h:2,S", kSpring.addYears(-1));
        fx::message("work", ".Sent Items", "6.M6.h:2,S", kSpring);
        fx::message("work", ".Sent Items", "7.M7.h:2,S", kSpring);
        fx::message("local", "", "8.M8.h:2,S", kSpring);
        learnIds();
    }

    // The ids are known only once the mailbox exists, so this runs after messages are added. A
    // failed assertion here leaves just this helper, not the test that called it.
    void learnIds() {
        folders_ = fx::folderIds();
        ASSERT_FALSE(folders_.isEmpty());
    }

    // Builds a rule as the program would store it. The folder is written as account/path: the
    // first part picks the display name and the rest becomes the path, so "work/Projects" gives
    // Lucru and Projects. A pending rule has no applied time, and one already applied has a fixed
    // one that a test can look for.
    ConfigRow rule(const QString& kind, const QString& folder, const QString& value,
                   bool pending = true) {
        const QString acc = folder.startsWith("work/") ? "Lucru" : "Pe acest Mac";
        // A folder that is not in the tree gets the id 999999, which no folder here has. That is
        // how "work/Gone" stands for a folder deleted after its rule was made.
        return ConfigRow{
            kind, folders_.value(folder, "999999"),  acc, folder.section('/', 1), value, pending,
            0,    pending ? "" : "2024-01-01 10:00", true};
    }

    // Maps account/path to the folder's id, for example "work/Inbox".
    QHash<QString, QString> folders_;
};

TEST_F(ScanLabelModesTest, ScanWritesTheRowsTheLoaderAndThePlanRead) {
    fx::setLabels({{"3.M3.h", {"Projects"}}});
    const QString progress = Paths::progress();
    // The account names are separated by a bar. Nobody matches no account, and the scan still
    // answers OK with rows for Lucru alone.
    EXPECT_EQ(Engine::runSync({"scan", progress, Paths::scan(), "Lucru|Nobody"}), "OK\n");

    // The rows are put in order before loading because the checks below go by position.
    const ScanFile::Rows rows = ScanFile::ordered(ScanFile::read(Paths::scan()));
    const ScanFile::Loaded loaded = ScanFile::load(rows, {}, {}, "Sent");
    EXPECT_EQ(loaded.accountTypes, (QMap<QString, QString>{{"Lucru", "exchange"}}));
    QStringList paths;
    for (const FolderItem& f : loaded.folderItems)
        paths << f.path + "=" + f.cat + "/" + QString::number(f.count) + "/" +
                     QString::number(f.rank);
    // Deleted Items (rank 4) is left out; Sent Items comes as years.
    EXPECT_EQ(paths,
              QStringList({"Inbox=/2/1", "Projects=Projects/1/9", "Projects/Renovation=/1/9"}));
    // The three sent messages are grouped by year, oldest year first: one in 2022, then two in
    // 2023.
    ASSERT_EQ(loaded.sentItems.size(), 2);
    EXPECT_EQ(loaded.sentItems[0].year, 2022);
    EXPECT_EQ(loaded.sentItems[0].count, 1);
    EXPECT_EQ(loaded.sentItems[1].year, 2023);
    EXPECT_EQ(loaded.sentItems[1].count, 2);
    ASSERT_FALSE(loaded.exportItems.isEmpty());
    // An exported folder's id is its mailbox id with a prefix, while the sent folder is one item
    // holding all three messages, not one for each year.
    EXPECT_EQ(loaded.exportItems[0].id, "XF" + folders_["work/Inbox"]); // rank 1 before sent
    EXPECT_EQ(loaded.exportItems[1].kind, "sent");
    EXPECT_EQ(loaded.exportItems[1].count, 3);
    EXPECT_EQ(loaded.exportItems[1].title, "Sent · Sent Items");

    const LabelPlan plan = LabelPlan::build(rows, {});
    EXPECT_EQ(plan.nodes.size(), 5); // Inbox, Deleted Items, Projects, Renovation, Sent Items
    const QString inbox = folders_["work/Inbox"];
    const QString renovation = folders_["work/Projects/Renovation"];
    EXPECT_EQ(plan.node(renovation)->depth, 1);
    EXPECT_EQ(plan.pathNames(renovation), QStringList({"Projects", "Renovation"}));
    // Here the years run newest first, the reverse of the sent years above. Two different years
    // are present, and the folder can be marked by years.
    EXPECT_EQ(plan.years.value(inbox), QList<int>({2024, 2023}));
    EXPECT_TRUE(plan.canMarkByYears(inbox));
    EXPECT_EQ(plan.node(folders_["work/Sent Items"])->rank, 2);
    // Renovation's only message has no category, so the label in effect comes from its parent,
    // whose message carries Projects.
    EXPECT_EQ(plan.effective(renovation), "Projects");

    // The progress file holds one line that is replaced as work goes on, not a growing log. Its
    // last state shows all 2 + 1 + 1 + 3 messages of the account done.
    EXPECT_EQ(readFile(progress), "P\t7\t7\tLucru · Sent Items\n");
    EXPECT_FALSE(State::get("lastScan").isEmpty());
    const QList<HistoryEvent> events = History::read();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].type, "scan");
    EXPECT_EQ(events[0].a, "5");

    // The ids stay the same from one scan to the next; no account gives an empty file.
    const QByteArray first = readFile(Paths::scan());
    // The files are compared byte for byte, so a change in row order would fail here just as a
    // change of id would.
    EXPECT_EQ(Engine::runSync({"scan", progress, Paths::scan(), "Lucru"}), "OK\n");
    EXPECT_EQ(readFile(Paths::scan()), first);
    EXPECT_EQ(Engine::runSync({"scan", progress, Paths::scan(), ""}), "OK\n");
    EXPECT_EQ(readFile(Paths::scan()), "");
}

TEST_F(ScanLabelModesTest, AFoldersCategoryIsTheFirstOfItsOldestMessageThatAllCarry) {
    // The first list goes to the older Inbox message and the second to the one a year later. In
    // case one both carry both names and the older message's order decides, giving Red. In case
    // two Red is missing from the newer message, so Blue is left. In the last two, one message
    // without categories leaves nothing in common.
    const struct {
        QStringList first, second;
        QString common;
    } cases[] = {
        {{"Red", "Blue"}, {"Blue", "Red"}, "Red"},
        {{"Red", "Blue"}, {"Green", "Blue"}, "Blue"},
        {{"Red"}, {}, ""},
        {{}, {"Red"}, ""},
    };
    for (const auto& c : cases) {
        {
            // Strips the categories left by the case before, so that each case starts bare. The
            // scope closes this Mailbox before the labels are set and the child process reads the
            // tree from disk.
            Mailbox box(fx::root());
            for (const Mailbox::Folder& f : box.folders())
                for (const QString& id : box.messagesIn(f.id)) {
                    // The list is copied because removeCategory changes the message's own list
                    // during the loop.
                    const QStringList categories = box.message(id)->facts.categories;
                    for (const QString& category : categories)
                        box.removeCategory(id, category);
                }
            ASSERT_TRUE(box.save());
        }
        fx::setLabels({{"1.M1.h", c.first}, {"2.M2.h", c.second}});
        ASSERT_EQ(Engine::runSync({"scan", Paths::progress(), Paths::scan(), "Lucru"}), "OK\n");
        const ScanFile::Loaded loaded =
            ScanFile::load(ScanFile::ordered(ScanFile::read(Paths::scan())), {}, {}, "Sent");
        ASSERT_FALSE(loaded.folderItems.isEmpty());
        // Inbox has the lowest rank and so comes first; checking its path guards the category
        // check that follows.
        EXPECT_EQ(loaded.folderItems[0].path, "Inbox");
        EXPECT_EQ(loaded.folderItems[0].cat, c.common) << c.first.join(',').toStdString();
    }
}

TEST_F(ScanLabelModesTest, ApplyLabelsThePendingRowsAndAnswersWhatTheResultReaderReads) {
    // Four rules, one for each outcome: labels by year, a folder with its subfolder, a folder that
    // is gone, and a rule that was applied earlier and must be left alone.
    Config::write({rule("Y", "work/Inbox", "Clients"), rule("F", "work/Projects", "Projects"),
                   rule("D", "work/Gone", "Gone"), rule("D", "local/Inbox", "Home", false)});
    // The 2024 message already has the label its rule would give it, so it must count as had and
    // not as added.
    fx::setLabels({{"2.M2.h", {"Clients 2024"}}});

    const QString answer = Engine::runSync({"apply", Paths::progress()});
    EXPECT_TRUE(answer.startsWith("OK\t3\n")) << answer.toStdString();
    const QList<ApplyResult> rows = ApplyResult::fromAnswer(answer);
    // Three results for four rules: the missing folder gets a row of its own, and the rule applied
    // earlier gets none.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].folder, "Inbox");
    EXPECT_EQ(rows[0].acc, "Lucru");
    EXPECT_EQ(rows[0].added, 1);
    EXPECT_EQ(rows[0].had, 1);
    EXPECT_EQ(rows[0].found, 2);
    EXPECT_EQ(rows[0].errs, 0);
    // The answer lists the label of each year found, including Clients 2024, which was there
    // before the run.
    EXPECT_EQ(rows[0].label, "Clients 2023, Clients 2024");
    EXPECT_EQ(rows[1].folder, "Projects");
    EXPECT_EQ(rows[1].added, 2); // the subfolder too
    EXPECT_EQ(rows[2].kind, ApplyResult::Kind::error);
    EXPECT_EQ(rows[2].folder, "Gone");

    const auto labeled = fx::labels();
    EXPECT_EQ(labeled["1.M1.h"], QStringList{"Clients 2023"});
    EXPECT_EQ(labeled["4.M4.h"], QStringList{"Projects"});
    EXPECT_EQ(labeled["8.M8.h"], QStringList{}); // an applied row is not labeled again

    // The rules keep their places in the file, so the indexes match the list written above. A
    // finished rule stops being pending, and the failed one stays so for a later run.
    const QList<ConfigRow> cfg = Config::read();
    EXPECT_FALSE(cfg[0].pending);
    EXPECT_FALSE(cfg[1].pending);
    EXPECT_TRUE(cfg[2].pending); // its folder is gone
    EXPECT_EQ(cfg[3].applied, "2024-01-01 10:00");
    // The in-flight record exists for recovery after a crash, so a run that ends normally must not
    // leave one behind.
    EXPECT_FALSE(QFile::exists(Paths::inflight()));
    const QList<HistoryEvent> events = History::read();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].type, "warn");
    EXPECT_EQ(events[0].a, "folder-gone");
    EXPECT_EQ(events[0].b, "Gone");
    EXPECT_EQ(events[1].type, "apply");
    EXPECT_EQ(events[1].a, "3");
    // The total is 4: two in Inbox, one in Projects and one in Renovation. The missing folder and
    // the rule applied earlier add nothing to it.
    EXPECT_EQ(readFile(Paths::progress()), "P\t4\t4\tProjects/Renovation\n");

    Config::write({});
    EXPECT_EQ(Engine::runSync({"apply", Paths::progress()}), "ERR\tno-config\n");
}

TEST_F(ScanLabelModesTest, RecoverAfterAKilledApplyRestoresTheFolderInFlightExactly) {
    // With 3.M3.h this makes 71 messages in Projects, more than one slice of 50, so the crash can
    // fall inside a folder that is partly stored. The zero padding keeps the order of names the
    // same as the order of numbers.
    for (int i = 0; i < 70; ++i)
        fx::message("work", ".Projects", QString("b%1.M.h:2,").arg(i, 3, 10, QChar('0')), kSpring);
    learnIds();
    // Recovery has to put back what was there, not just take the new label off: b006 had Projects
    // before the run and must keep it, and the others must keep their old names.
    fx::setLabels(
        {{"b005.M.h", {"Old"}}, {"b006.M.h", {"Projects"}}, {"b007.M.h", {"Old", "Keep"}}});
    const auto before = fx::labels();
    Config::write({rule("D", "work/Inbox", "Clients"), rule("F", "work/Projects", "Projects")});

    // Inbox (2 messages), then 58 of Projects: one slice of 50 is stored when the engine dies.
    qputenv("DOVANE_FAULTS", "apply\tcrash-after\t60");
    // The engine dies before it prints anything, so the answer is empty and not an error line.
    EXPECT_EQ(Engine::runSync({"apply", Paths::progress()}), "");
    // Child processes inherit the environment, so the fault is cleared before the next engine
    // starts.
    qunsetenv("DOVANE_FAULTS");
    ASSERT_TRUE(QFile::exists(Paths::inflight()));

    // 50 is the stored slice. The other 8 of the 58 messages reached were never saved, so there is
    // nothing of theirs to undo.
    EXPECT_EQ(Engine::runSync({"recover"}), "OK\t50\n");
    EXPECT_FALSE(QFile::exists(Paths::inflight()));
    auto expected = before;
    // Inbox was finished before the crash, so its labels stay; only the folder in progress is
    // rolled back.
    expected["1.M1.h"] = {"Clients"};
    expected["2.M2.h"] = {"Clients"};
    EXPECT_EQ(fx::labels(), expected);
    // The interrupted rule is still pending, so a later apply takes the folder up again from the
    // start.
    EXPECT_TRUE(Config::read()[1].pending);

    // The first recovery removed the record, so a second finds no work and changes nothing.
    EXPECT_EQ(Engine::runSync({"recover"}), "OK\t0\n");
    EXPECT_EQ(fx::labels(), expected);
}

TEST_F(ScanLabelModesTest, SimulateCountsWithoutChangingAnything) {
    fx::setLabels({{"1.M1.h", {"Clients"}}});
    // The rules go in through a file of their own, in the same line format as the configuration,
    // which is why no configuration file may exist at the end.
    const QStringList lines{
        rule("D", "work/Inbox", "Clients").line(), rule("F", "work/Projects", "Projects").line(),
        rule("D", "work/Gone", "Gone").line(), rule("D", "local/Inbox", "Home", false).line()};
    writeFile(Paths::simulate(), (lines.join('\n') + '\n').toUtf8());
    const QByteArray factsBefore = readFile(fx::root() + "/messages.tsv");

    const QString answer = Engine::runSync({"simulate", Paths::progress(), Paths::simulate()});
    const TrialAnswers::Simulation sim = TrialAnswers::readSimulation(answer);
    EXPECT_EQ(sim.add, 3);
    EXPECT_EQ(sim.had, 1);
    // Counts the rules whose folder was found, not the folders reached: Renovation adds to the
    // Projects line but is not counted here.
    EXPECT_EQ(sim.folders, 2);
    ASSERT_EQ(sim.lines.size(), 3);
    EXPECT_EQ(sim.lines[0].label, "Inbox");
    EXPECT_EQ(sim.lines[0].add, 1);
    EXPECT_EQ(sim.lines[0].had, 1);
    EXPECT_EQ(sim.lines[0].problems, 0);
    EXPECT_EQ(sim.lines[1].add, 2);
    EXPECT_TRUE(sim.lines[2].error);
    EXPECT_EQ(sim.lines[2].label, "Gone");

    EXPECT_EQ(readFile(fx::root() + "/messages.tsv"), factsBefore);
    EXPECT_FALSE(QFile::exists(Paths::config()));
    EXPECT_TRUE(History::read().isEmpty());
    EXPECT_EQ(Engine::runSync({"simulate", Paths::progress(), Paths::support() + "none.tsv"}),
              "ERR\tother\trules\n");
}

TEST_F(ScanLabelModesTest, PreviewListsTheNewestMessagesOldestFirst) {
    // With 3.M3.h the folder holds nine messages. The newest six are p2 to p7, dated 12 to 17
    // April, so a limit of 6 drops three.
    for (int i = 0; i < 8; ++i)
        fx::message("work", ".Projects", QString("p%1.M.h:2,").arg(i), kSpring.addDays(i));
    learnIds();
    const QString file = Paths::support() + "preview-" + folders_["work/Projects"] + ".tsv";
    EXPECT_EQ(Engine::runSync({"preview", file, folders_["work/Projects"], "6"}), "OK\n");
    const QStringList lines = QString::fromUtf8(readFile(file)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "p2.M.h:2,\ta@example.org\t2023-04-12 09:00");

    // The reader turns the file's order round: p7, the last line written, becomes the first row
    // shown.
    const QList<TrialAnswers::PreviewLine> rows =
        TrialAnswers::readPreview(QString::fromUtf8(readFile(file)));
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].subject, "p7.M.h:2,");
    EXPECT_EQ(rows[0].time, "2023-04-17 09:00");
    EXPECT_EQ(rows[5].subject, "p2.M.h:2,");

    // An unknown folder is named in the refusal, while a count that is not a number gets the bare
    // error.
    EXPECT_EQ(Engine::runSync({"preview", file, "999999", "6"}), "ERR\tother\tfolder\n");
    EXPECT_EQ(Engine::runSync({"preview", file, folders_["work/Projects"], "x"}), "ERR\tother\n");
}

TEST_F(ScanLabelModesTest, CategoriesAreRenamedMergedAndRemoved) {
    fx::setLabels({{"1.M1.h", {"Work"}},
                   {"2.M2.h", {"Clients 2023"}},
                   {"3.M3.h", {"Clients", "Work"}},
                   {"4.M4.h", {"Clients"}},
                   {"8.M8.h", {"Home"}}});
    EXPECT_EQ(Engine::runSync({"categories", Paths::categories()}), "OK\n");
    // Each name appears once, in sorted order, although Work and Clients are each on two messages.
    EXPECT_EQ(readFile(Paths::categories()), "Clients\nClients 2023\nHome\nWork\n");

    struct Rename {
        const char* from;
        const char* to;
        const char* answer;
    };
    // The order matters: both refusals must leave Work in place for the third rename. Names are
    // compared without regard to case, so "home" clashes with Home, yet changing only the case of
    // a label's own name is allowed.
    for (const Rename& r :
         {Rename{"Work", "home", "ERR\texists\n"}, Rename{"Nope", "Other", "ERR\tnolabel\n"},
          Rename{"Work", "work", "OK\t2\n"}})
        EXPECT_EQ(Engine::runSync({"rename-label", r.from, r.to}), r.answer) << r.from;
    // The renamed label keeps its position in the message's list.
    EXPECT_EQ(fx::labels()["3.M3.h"], QStringList({"Clients", "work"}));

    // The merge covers the folders listed and their subfolders, year labels included.
    const QString spec = Paths::removeSpec();
    const QString out = Paths::removeOut();
    writeFile(spec, (folders_["work/Inbox"] + "\tLucru\tInbox\n" + folders_["work/Projects"] +
                     "\tLucru\tProjects\n")
                        .toUtf8());
    // A label cannot be merged into its own family, which means the same name in another case or
    // one of its year labels.
    for (const char* into : {"clients", "Clients 2024"})
        EXPECT_EQ(Engine::runSync({"merge-label", Paths::progress(), spec, "Clients", into, out}),
                  "ERR\tfamily\n")
            << into;
    EXPECT_EQ(Engine::runSync({"merge-label", Paths::progress(), spec, "Clients", "Home", out}),
              "OK\n");
    LabelOutcome merged = LabelOutcome::read(out);
    EXPECT_TRUE(merged.complete());
    // The year is carried over, so Clients 2023 becomes Home 2023. The third change is the message
    // in Renovation, reached through its parent in the list.
    EXPECT_EQ(merged.changed, 3);
    auto now = fx::labels();
    EXPECT_EQ(now["2.M2.h"], QStringList{"Home 2023"});
    EXPECT_EQ(now["3.M3.h"], QStringList({"work", "Home"}));
    EXPECT_EQ(now["4.M4.h"], QStringList{"Home"});

    // Only the listed folders lose the label: the local account keeps its own.
    EXPECT_EQ(Engine::runSync({"remove-label", Paths::progress(), spec, "Home", out}), "OK\n");
    const LabelOutcome removed = LabelOutcome::read(out);
    EXPECT_TRUE(removed.complete());
    // Removing Home takes Home 2023 with it, which makes three messages again.
    EXPECT_EQ(removed.changed, 3);
    now = fx::labels();
    EXPECT_EQ(now["2.M2.h"], QStringList{});
    EXPECT_EQ(now["3.M3.h"], QStringList{"work"});
    EXPECT_EQ(now["8.M8.h"], QStringList{"Home"});

    // The earlier result is deleted first, so that finding none afterwards proves the refused run
    // wrote nothing.
    QFile::remove(out);
    EXPECT_EQ(Engine::runSync({"remove-label", Paths::progress(), spec + ".missing", "Home", out}),
              "ERR\tother\tspec\n");
    EXPECT_FALSE(LabelOutcome::read(out).found);
}

TEST_F(ScanLabelModesTest, EveryModeTakesTheInjectedFaults) {
    const QStringList modes{"scan",       "apply",        "simulate",    "preview",
                            "categories", "rename-label", "merge-label", "remove-label"};
    struct Fault {
        const char* line;
        const char* answer;
    };
    // The doubled backslashes put the escapes themselves into the variable, and the engine turns
    // them into a tab and a line break. It also ends each answer with a line break, so an empty
    // text comes out as one.
    const Fault faults[] = {{"answer\tOK\\tgarbage\\nR", "OK\tgarbage\nR\n"},
                            {"answer\t#%&", "#%&\n"},
                            {"answer\t", "\n"},
                            {"refuse\tbusy", "ERR\tbusy\n"},
                            {"refuse\tfamily", "ERR\tfamily\n"}};
    for (const QString& mode : modes)
        for (const Fault& f : faults) {
            qputenv("DOVANE_FAULTS", (mode + '\t' + f.line).toUtf8());
            // The arguments are meaningless on purpose: the fault has to answer before a mode
            // looks at them. No mode may touch the mailbox either, which the check after the loop
            // confirms for one message.
            EXPECT_EQ(Engine::runSync({mode, "a", "b", "c", "d", "e"}), f.answer)
                << mode.toStdString() << " " << f.line;
        }
    qunsetenv("DOVANE_FAULTS");
    EXPECT_TRUE(fx::labels()["1.M1.h"].isEmpty());
}

TEST_F(ScanLabelModesTest, AScanKilledMidwayLeavesNoScanFile) {
    qputenv("DOVANE_FAULTS", "scan\tcrash-after\t3");
    // The engine stops after 3 of the 7 messages. Progress was already being written, but the scan
    // file must not appear half done.
    EXPECT_EQ(Engine::runSync({"scan", Paths::progress(), Paths::scan(), "Lucru"}), "");
    qunsetenv("DOVANE_FAULTS");
    EXPECT_FALSE(QFile::exists(Paths::scan()));
    EXPECT_TRUE(readFile(Paths::progress()).startsWith("P\t"));
}

} // namespace
