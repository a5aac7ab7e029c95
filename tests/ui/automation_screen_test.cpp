// The automation tab clicked through on a real model with the real stand-in engine: the
// schedule menu, Simulate and Run now, the preview card, and the monitored folders' list.
#include "engine/Scheduler.h"
#include "foundation/Config.h"
#include "foundation/Paths.h"
#include "tests/ui/AutomationScene.h"

#include <QColor>

namespace fx = mailbox_fixture;

namespace {

class AutomationScreenTest : public AutomationScene {
protected:
    // The accounts and messages come after the base setup and before folderIds(), which needs the
    // folders to exist. Two messages in the work inbox and one in the local inbox are the source
    // of every count in the tests below.
    void SetUp() override {
        AutomationScene::SetUp();
        fx::labelingAccounts();
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,S", kSpring);
        fx::message("local", "", "3.M3.h:2,S", kSpring);
        ids = fx::folderIds();
        ASSERT_FALSE(ids.isEmpty());
    }
    // The rule takes the id from the mailbox fixture, so the engine can really find the folder; a
    // path missing from `ids` would give an empty id. The part before the first slash names the
    // mailbox and is dropped: "work/Inbox" is stored as "Inbox".
    ConfigRow rule(const QString& folder, const QString& acc, const QString& label = "Auto") {
        return {"D", ids.value(folder), acc, folder.section('/', 1), label, false, 0, "", true};
    }
    // Rules of `n` folders of one account, named F1, F2, ...
    static QList<ConfigRow> folders(int n, const QString& acc) {
        // The ids 101, 102 and so on are made up, not taken from `ids`. These rows serve the tests
        // of the list and the file, not those that run the engine.
        QList<ConfigRow> out;
        for (int i = 1; i <= n; ++i)
            out << ConfigRow{
                "D", QString::number(100 + i), acc, QString("F%1").arg(i), "Work", false, 0, "",
                true};
        return out;
    }
    void rules(const QList<ConfigRow>& rows) {
        ASSERT_TRUE(Config::write(rows));
        ASSERT_TRUE(refresh(*model));
    }
    // Settles first so that the list has caught up with the model, then skips hidden items,
    // because all() can return those too.
    QStringList names() {
        settle();
        QStringList out;
        for (QQuickItem* i : all("nameLine"))
            if (i->isVisible()) out << i->property("text").toString();
        return out;
    }

    QHash<QString, QString> ids;
};

TEST_F(AutomationScreenTest, TheScheduleMenuInstallsTheTimerAndTheStateFollows) {
    show();
    EXPECT_EQ(text("menuLabel"), "Off  ▾");
    EXPECT_EQ(text("stateText"), "Off · new messages stay unlabeled until you label them");
    EXPECT_EQ(item("stateDot")->property("color").value<QColor>(), QColor("#D3CCC1"));
    EXPECT_EQ(text("cardTitle"), "Automation is off");
    EXPECT_FALSE(item("runButtons")->isVisible()); // standard mode
    EXPECT_EQ(text("none"), "No folders yet. Scan, then apply labels to start.");
    EXPECT_TRUE(item("none")->isVisible());
    EXPECT_EQ(text("monitoredTitle"), "Monitored · 0");

    for (int round = 0; round < 2; ++round) { // the installed value again installs again
        // Cleared so that the wait below cannot be satisfied by the message of the previous round.
        model->setMessage(std::nullopt);
        click(item("scheduleMenu"));
        click(visibleItem("sched-h1"));
        // The message alone is not enough: the schedule shown comes from a status refresh, and the
        // checks after the loop need that to be over.
        ASSERT_TRUE(waitFor(
            [&] { return model->message().has_value() && !model->health()->statusRefreshing(); }));
        EXPECT_EQ(model->message(), "Schedule saved.");
        EXPECT_EQ(services.callsOf("bootstrap").size(), round + 1);
    }
    EXPECT_EQ(model->health()->status().sched, Sched::h1);
    settle();
    EXPECT_EQ(text("menuLabel"), "Every hour  ▾");
    // Installing the timer is not a run, so the last run is still "never".
    EXPECT_EQ(text("stateText"), "Active · last run never · next Every hour");
    EXPECT_EQ(item("stateDot")->property("color").value<QColor>(), QColor(30, 158, 90));
    EXPECT_EQ(text("cardTitle"), "New messages are labeled automatically");

    // A failed install says so; the earlier schedule was unloaded first, so none is left.
    services.answers.insert("bootstrap", {5, {}});
    // With the answer set above, the service call ends with status 5, the number that appears in
    // the log line checked below.
    click(item("scheduleMenu"));
    click(visibleItem("sched-fri"));
    ASSERT_TRUE(waitFor(
        [&] { return model->errorText().has_value() && !model->health()->statusRefreshing(); }));
    EXPECT_EQ(model->errorText(), "Could not save the schedule.");
    // The reason is logged, and no agent file is left to look installed.
    EXPECT_TRUE(QString::fromUtf8(testing_support::readFile(Paths::appLog()))
                    .contains("programare: nu s-a putut salva (fri) · systemctl --user failed "
                              "with status 5"));
    EXPECT_FALSE(QFileInfo::exists(Scheduler::plistPath()));
    EXPECT_EQ(model->health()->status().sched, Sched::off);
}

TEST_F(AutomationScreenTest, SimulateAndRunNowInTheAdvancedMode) {
    rules({rule("work/Inbox", "Lucru"), rule("local/Inbox", "Pe acest Mac")});
    model->setMode(AppMode::advanced);
    show();
    ASSERT_TRUE(item("runButtons")->isVisible());

    click(item("simulate"));
    // The flag is set within the click itself, so it can be checked without waiting, and the
    // second press surely lands during the dry run.
    EXPECT_TRUE(model->labeling()->simulating());
    click(item("simulate")); // a second press while it works does nothing
    ASSERT_TRUE(waitFor([&] { return !model->labeling()->simulating(); }));
    EXPECT_EQ(model->errorText(), std::nullopt);
    // Both inboxes have a rule: 2 messages in work and 1 in local make 3 new messages in 2
    // folders.
    EXPECT_EQ(model->message(), "Dry run: it would label 3 new messages in 2 folders; 0 already "
                                "have the label. Nothing was changed.");
    EXPECT_EQ(model->step(), Step::home);

    click(item("runNow"));
    // Unlike the dry run, which stays on the home step, a real run moves to the working step at
    // once and comes back when it ends.
    EXPECT_EQ(model->step(), Step::working);
    ASSERT_TRUE(waitFor([&] { return model->step() == Step::home; }));
    EXPECT_EQ(model->message(), "Done. New messages were labeled.");
    const QMap<QString, QStringList> labels = fx::labels();
    // Labels are looked up by the message's file name without its ":2,S" flags.
    EXPECT_EQ(labels.value("1.M1.h"), QStringList{"Auto"});
    EXPECT_EQ(labels.value("3.M3.h"), QStringList{"Auto"});
}

TEST_F(AutomationScreenTest, RunNowWaitsForTheDryRunInsteadOfStartingASecondEngine) {
    rules({rule("work/Inbox", "Lucru"), rule("local/Inbox", "Pe acest Mac")});
    model->setMode(AppMode::advanced);
    // Delays the dry run's answer so that it is still running when Run now is pressed. The file
    // has to be there before the first click.
    testing_support::writeFile(fx::root() + "/standin-faults.tsv", "simulate\tdelay\t1500\n");
    show();

    click(item("simulate"));
    ASSERT_TRUE(model->labeling()->simulating());
    click(item("runNow"));
    // Refused with the busy text; the tab stays and nothing is labeled beside the dry run.
    EXPECT_EQ(model->step(), Step::home);
    EXPECT_EQ(model->errorText(), "Another Dovane task is running. Try again in a minute.");
    ASSERT_TRUE(waitFor([&] { return !model->labeling()->simulating(); }));
    // Keeps the event loop going after the dry run ended, so a run that had been queued instead of
    // refused would show up in the checks below.
    testing_support::runEventsFor(300);
    EXPECT_TRUE(fx::labels().value("1.M1.h").isEmpty());
    EXPECT_TRUE(model->message().value_or("").startsWith("Dry run: it would label 3 "));

    // Once the dry run answered, Run now runs.
    click(item("runNow"));
    EXPECT_EQ(model->step(), Step::working);
    ASSERT_TRUE(waitFor([&] { return model->step() == Step::home; }));
    EXPECT_EQ(model->message(), "Done. New messages were labeled.");
    EXPECT_EQ(fx::labels().value("1.M1.h"), QStringList{"Auto"});
}

TEST_F(AutomationScreenTest, TheHeadingsButtonsOpenTheSheetOrTheScanTab) {
    rules({rule("work/Inbox", "Lucru")});
    // Starts on the automation tab so that the change to the scan tab at the end is a real one.
    model->goTab(NavTab::automation);
    show();
    EXPECT_FALSE(item("removeLabel")->isVisible()); // standard mode
    model->setMode(AppMode::advanced);
    settle();
    click(item("removeLabel"));
    EXPECT_TRUE(model->automation()->showManageLabels());
    EXPECT_TRUE(sheetShown());
    QTest::keyClick(&window, Qt::Key_Escape); // closing by any means clears the flag
    EXPECT_FALSE(sheetShown());
    EXPECT_FALSE(model->automation()->showManageLabels());
    click(item("addLabel"));
    EXPECT_EQ(model->tab(), NavTab::scan);
}

TEST_F(AutomationScreenTest, ThePreviewCardAppliesOrGoesAway) {
    rules({rule("work/Inbox", "Lucru")});
    show();
    EXPECT_FALSE(item("previewCard")->isVisible());

    // This does not label yet: it counts and leaves the result in the model as a preview.
    model->automation()->labelNow(); // the action bar's Label
    ASSERT_TRUE(waitFor([&] { return model->automation()->labelPreview().has_value(); }));
    settle();
    ASSERT_TRUE(item("previewCard")->isVisible()); // in the standard mode too
    // Only the work inbox has a rule, so its two messages count and the local one does not.
    EXPECT_EQ(text("previewText"),
              "2 new messages in 1 folders would get a label (0 already labeled).");
    click(item("previewCancel"));
    EXPECT_FALSE(model->automation()->labelPreview().has_value());
    EXPECT_FALSE(item("previewCard")->isVisible());
    EXPECT_TRUE(fx::labels().value("1.M1.h").isEmpty());

    // Cancelling dropped the result, so a new preview is needed before anything can be applied.
    model->automation()->labelNow();
    ASSERT_TRUE(waitFor([&] { return model->automation()->labelPreview().has_value(); }));
    settle();
    click(item("previewApply"));
    // Applying takes the card away at once, before the run has finished.
    EXPECT_FALSE(model->automation()->labelPreview().has_value());
    EXPECT_EQ(model->step(), Step::working);
    ASSERT_TRUE(waitFor([&] { return model->step() == Step::home; }));
    EXPECT_EQ(model->message(), "Done. New messages were labeled.");
    EXPECT_EQ(fx::labels().value("1.M1.h"), QStringList{"Auto"});
}

TEST_F(AutomationScreenTest, FiveRowsFlatSixAsTreesWithGoneFoldersInSight) {
    rules(folders(5, "Lucru"));
    show();
    EXPECT_EQ(text("monitoredTitle"), "Monitored · 5");
    EXPECT_EQ(all("line-account").size(), 1);
    EXPECT_EQ(all("line-section").size(), 0);
    EXPECT_EQ(names(), (QStringList{"F1", "F2", "F3", "F4", "F5"}));

    QList<ConfigRow> six = folders(5, "Lucru");
    six << ConfigRow{"D", "300", "Pe acest Mac", "Old/Gone", "Home", false, 0, "", true};
    // Written directly instead of through rules(), because the history line must also be there
    // before the model is refreshed.
    ASSERT_TRUE(Config::write(six));
    historyLine({"2026-03-13 08:00", "warn", "folder-gone", "Old/Gone", "", ""});
    ASSERT_TRUE(refresh(*model));
    settle();
    EXPECT_EQ(all("line-account").size(), 0);
    EXPECT_EQ(all("line-section").size(), 2);
    EXPECT_EQ(names(), QStringList{"On this Mac › Gone"}); // the gone row of a closed section
    EXPECT_EQ(text("subText"), "Not found in Outlook (moved, renamed or deleted)");

    // Opening the local section moves the gone row into its tree.
    QQuickItem* local = nullptr;
    // Sections are told apart by their visible text, so the translated name is searched for, not
    // the stored "Pe acest Mac".
    for (QQuickItem* s : all("sectionName"))
        if (s->property("text") == "On this Mac") local = s;
    click(local);
    EXPECT_TRUE(model->automation()->accOpen().contains("mon|Pe acest Mac"));
    // Only the local tree is open, so the name loses its account prefix and no folder of Lucru is
    // listed. Old has no rule of its own and is the single plain folder line.
    EXPECT_EQ(names(), QStringList{"Gone"});
    EXPECT_EQ(all("line-folder").size(), 1);

    // Its removal link takes the folder out of config.tsv.
    click(visibleItem("goneRemove"));
    // The five original rules are left untouched, and with five the list is flat again, without
    // sections.
    EXPECT_EQ(Config::read(), folders(5, "Lucru"));
    settle();
    EXPECT_EQ(all("line-section").size(), 0);
}

TEST_F(AutomationScreenTest, TheSwitchAndTheDetails) {
    QList<ConfigRow> rows = folders(2, "Lucru");
    rows[0].count = 1234;
    rules(rows);
    show();
    QQuickItem* first = item("switch");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->property("checked").toBool());
    click(first);
    EXPECT_FALSE(Config::read().at(0).enabled);
    EXPECT_TRUE(Config::read().at(1).enabled);
    settle();
    // Looked up again, since the update may have replaced the item behind `first`.
    EXPECT_FALSE(item("switch")->property("checked").toBool());
    // A switched-off rule is dimmed but still takes clicks, as the details opened below show.
    EXPECT_DOUBLE_EQ(item("lineBody")->opacity(), 0.55);

    // Standard mode: a click on the line opens nothing.
    click(item("nameLine"));
    EXPECT_FALSE(visibleItem("details"));
    model->setMode(AppMode::advanced);
    click(item("nameLine"));
    ASSERT_TRUE(visibleItem("details"));
    EXPECT_EQ(text("detailPath"), "Folder: F1");
    EXPECT_EQ(text("detailCount"), "1,234 messages when last labeled");
    EXPECT_TRUE(visibleItem("runs"));
    // The details have a removal link of their own, so a folder need not be gone to be removed.
    // One of the two rules is left.
    click(visibleItem("detailRemove"));
    EXPECT_EQ(Config::read().size(), 1);
}

} // namespace
