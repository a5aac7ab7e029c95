// The label management sheet clicked through on a real model with the real stand-in engine:
// sections, renaming in place, the merge and removal questions (answered through the platform's
// alerts) and the sheet disabled while the engine works.
#include "foundation/Config.h"
#include "foundation/History.h"
#include "tests/ui/AutomationScene.h"

namespace fx = mailbox_fixture;

namespace {

// Fixture with two accounts and three labelled folders, the sheet already open when a test begins.
// The configuration and the labels on the messages are set to match, so a test can check that both
// change together or that neither does.
class LabelSheetTest : public AutomationScene {
protected:
    void SetUp() override {
        AutomationScene::SetUp();
        fx::account("work", "Lucru", "exchange");
        fx::account("local", "Pe acest Mac", "local");
        // The part before ":2," identifies the message: "1.M1.h:2,S" is looked up as "1.M1.h" in
        // the labels below. The empty folder name is the account's Inbox and ".Projects" appears
        // as "Projects".
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", ".Projects", "2.M2.h:2,", kSpring);
        fx::message("local", "", "3.M3.h:2,", kSpring);
        // Read after the messages are in place, with "account/folder" as the key; the
        // configuration rows have to carry these ids to refer to the same folders.
        const QHash<QString, QString> ids = fx::folderIds();
        fx::setLabels({{"1.M1.h", {"Work"}}, {"2.M2.h", {"Clients"}}, {"3.M3.h", {"Home"}}});
        rows = {row(ids["work/Inbox"], "Lucru", "Inbox", "Work"),
                row(ids["work/Projects"], "Lucru", "Projects", "Clients"),
                row(ids["local/Inbox"], "Pe acest Mac", "Inbox", "Home")};
        // Written and then refreshed before the scene is shown, so the sheet opens on these rows
        // and not on an empty configuration.
        ASSERT_TRUE(Config::write(rows));
        ASSERT_TRUE(refresh(*model));
        show();
        click(item("gear"));
        ASSERT_TRUE(sheetShown());
    }
    // Only the folder and its label vary; the remaining fields are constant, so rows built here
    // can be compared whole with what Config::read() returns.
    static ConfigRow row(const QString& fid, const QString& acc, const QString& folder,
                         const QString& value) {
        return {"D", fid, acc, folder, value, false, 0, "2024-01-01 10:00", true};
    }
    // The visible item named `name` in the sheet's line of `label`.
    QQuickItem* inRow(const QString& label, const QString& name) {
        settle();
        for (QQuickItem* line : all("line-label")) {
            QQuickItem* pill = item("pill", line);
            // Only one line can be meant once the pill matches, so the search ends here even if
            // the wanted item is not visible, and the result is then null.
            if (pill && pill->property("text") == label) return visibleItem(name, line);
        }
        // Reached only when no pill matched. The label is not compared in this pass, so a check
        // that a label is gone says something only while no edit is open.
        for (QQuickItem* line : all("line-label")) // a row being edited shows no pill
            if (visibleItem("nameField", line))
                if (QQuickItem* found = visibleItem(name, line)) return found;
        return nullptr;
    }
    // The sheet's header of an account (the tab behind it has headers of its own).
    QQuickItem* header(const QString& shown) {
        settle();
        // Limited to the items under "labels", otherwise the header of the same account in the tab
        // behind could be found and clicked.
        for (QQuickItem* h : all("accountName", item("labels")))
            if (h->isVisible() && h->property("text") == shown) return h;
        return nullptr;
    }
    // Pen on `label`, the field's text replaced by `typed` as a user types it.
    void edit(const QString& label, const QString& typed) {
        // The assertion on the field leaves only this helper, not the calling test. On return the
        // edit is still open: confirming or cancelling is left to the caller.
        click(inRow(label, "pen"));
        QQuickItem* field = visibleItem("nameField");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->property("text").toString(), label);
        click(field);
        // With everything selected the first key replaces the old name. Real key presses are sent,
        // so the field goes through the same input handling as with a user.
        QTest::keySequence(&window, QKeySequence::SelectAll);
        for (const QChar c : typed) // ASCII here
            QTest::keyClick(&window, c.toLatin1());
        settle();
        EXPECT_EQ(field->property("text").toString(), typed);
    }
    bool idle() {
        // The work is over once the model's busy text is unset. False means that it did not finish
        // in time.
        return waitFor([&] { return !model->automation()->labelBusy(); });
    }

    // The configuration as SetUp wrote it, kept as the reference for tests in which nothing may
    // change.
    QList<ConfigRow> rows;
};

TEST_F(LabelSheetTest, SectionsOpenByHeaderAndStayOpenAcrossShowings) {
    // Two accounts: both sections start closed.
    EXPECT_TRUE(header("Lucru"));
    // Stored as "Pe acest Mac" but shown translated, so header() needs the shown name while the
    // configuration rows need the stored one.
    EXPECT_TRUE(header("On this Mac"));
    EXPECT_TRUE(all("line-label").isEmpty());
    click(header("Lucru"));
    // The open sections are kept in the model under the stored account name with a prefix. That is
    // why the section is open again after the sheet was closed and reopened.
    EXPECT_EQ(model->automation()->accOpen(), QSet<QString>{"lbl|Lucru"});
    EXPECT_TRUE(inRow("Work", "pen"));
    EXPECT_EQ(text("folders", inRow("Work", "pen")->parentItem()), "1 folder");

    click(visibleItem("close"));
    EXPECT_FALSE(model->automation()->showManageLabels());
    EXPECT_FALSE(sheetShown());
    click(item("gear"));
    ASSERT_TRUE(sheetShown());
    EXPECT_TRUE(inRow("Work", "pen"));
    // The section of the other account was never opened, and reopening the sheet must not open it
    // either.
    EXPECT_FALSE(inRow("Home", "pen"));
}

TEST_F(LabelSheetTest, TheSameNameWithBlanksAroundItThenDoneClosesWithoutRenaming) {
    click(header("Lucru"));
    // The blanks are dropped before comparing, which leaves the old name, so there is nothing to
    // rename and "Done" simply closes the sheet.
    edit("Work", " Work ");
    click(visibleItem("done"));
    EXPECT_FALSE(sheetShown());
    EXPECT_FALSE(model->automation()->showManageLabels());
    EXPECT_EQ(model->automation()->labelBusy(), std::nullopt);
    EXPECT_EQ(Config::read(), rows);
    // No lock file, no busy text and unchanged rows together show that the engine was not set to
    // work.
    EXPECT_FALSE(QFile::exists(Paths::runLock()));
}

TEST_F(LabelSheetTest, DoneWithAChangeOfCaseRenamesAndWaitsDisabledForTheEngine) {
    // Slows the renaming down so that the disabled sheet can be observed; without the delay the
    // work could be over before the checks below run.
    qputenv("DOVANE_FAULTS", "rename-label\tdelay\t1500");
    click(header("Lucru"));
    edit("Work", "work");
    click(visibleItem("done"));
    EXPECT_TRUE(sheetShown()); // open and disabled while the engine works
    EXPECT_EQ(text("busyText"), "Renaming “Work”…");
    EXPECT_TRUE(visibleItem("busyLine"));
    EXPECT_FALSE(visibleItem("done")->isEnabled());
    EXPECT_FALSE(visibleItem("close")->isEnabled());
    QTest::keyClick(&window, Qt::Key_Escape); // nor does the key close it
    EXPECT_TRUE(sheetShown());
    // The configuration and the labels are read only after the engine is done, since before that
    // they may still hold the old name.
    ASSERT_TRUE(idle());
    EXPECT_TRUE(alerts.shown.isEmpty()); // the only match regardless of case was itself
    EXPECT_EQ(Config::read().at(0).value, "work");
    // The rename has to reach the message as well as the configuration row, and replace the old
    // label rather than add to it.
    EXPECT_EQ(fx::labels().value("1.M1.h"), QStringList{"work"});
    EXPECT_TRUE(sheetShown());
    EXPECT_FALSE(visibleItem("busyLine"));
    EXPECT_TRUE(visibleItem("done")->isEnabled());
    EXPECT_TRUE(inRow("work", "pen"));
    click(visibleItem("done"));
    EXPECT_FALSE(sheetShown());
}

TEST_F(LabelSheetTest, AnotherLabelsNameAsksToMergeIntoItsStoredForm) {
    click(header("Lucru"));
    // Matches "Clients" when case is ignored. The question and the result use the stored spelling,
    // not the typed one.
    edit("Work", "clients");
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, "Merge “Work” into “Clients”?");
    EXPECT_TRUE(alerts.shown[0].text.startsWith("“Clients” already exists."));
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Merge labels", "Cancel"}));
    // Cancel: the sheet stays as it was.
    ASSERT_TRUE(alerts.answer({1, {}}));
    settle();
    EXPECT_EQ(model->automation()->mergeAsk(), std::nullopt);
    EXPECT_TRUE(sheetShown());
    EXPECT_EQ(Config::read(), rows);

    edit("Work", "clients");
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    // The double keeps the earlier question in its list, so the second one brings the count to
    // two.
    ASSERT_EQ(alerts.shown.size(), 2);
    ASSERT_TRUE(alerts.answer({0, {}}));
    EXPECT_FALSE(sheetShown()); // closes, then merges
    EXPECT_EQ(model->automation()->mergeAsk(), std::nullopt);
    ASSERT_TRUE(idle());
    EXPECT_EQ(Config::read().at(0).value, "Clients");
    EXPECT_EQ(fx::labels().value("1.M1.h"), QStringList{"Clients"});
}

TEST_F(LabelSheetTest, AnEmptyNameIsAFieldErrorAndTheEditStays) {
    click(header("Lucru"));
    // Blanks alone count as an empty name. The field keeps them as typed, so the user sees what
    // was refused.
    edit("Work", "   ");
    QTest::keyClick(&window, Qt::Key_Return);
    settle();
    EXPECT_EQ(text("fieldError"), "Type a name for the label.");
    EXPECT_TRUE(visibleItem("fieldError"));
    ASSERT_TRUE(visibleItem("nameField"));
    EXPECT_EQ(visibleItem("nameField")->property("text").toString(), "   ");
    // Cancel ends the edit and clears the error.
    click(visibleItem("cancelEdit"));
    EXPECT_FALSE(visibleItem("nameField"));
    EXPECT_FALSE(visibleItem("fieldError"));
    EXPECT_EQ(Config::read(), rows);
}

TEST_F(LabelSheetTest, RemovingALabelCountsItsFoldersOverEveryAccount) {
    // Closed while the configuration is replaced, then opened again after the refresh so that it
    // is filled from the new rows.
    click(visibleItem("close"));
    QList<ConfigRow> seven;
    // Three folders in one account and four in the other carry the same label. The line in the
    // sheet counts its own account, 4 folders, while the question counts all, 3 + 4 = 7, because
    // the removal reaches every account.
    for (int i = 0; i < 3; ++i)
        seven << row(QString::number(10 + i), "Lucru", QString("W%1").arg(i), "Work");
    for (int i = 0; i < 4; ++i)
        seven << row(QString::number(20 + i), "Pe acest Mac", QString("L%1").arg(i), "Work");
    ASSERT_TRUE(Config::write(seven));
    ASSERT_TRUE(refresh(*model));
    click(item("gear"));
    ASSERT_TRUE(sheetShown());
    click(header("On this Mac"));
    EXPECT_EQ(text("folders", inRow("Work", "pen")->parentItem()), "4 folders");
    click(inRow("Work", "remove"));
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].title, "Remove label “Work”?");
    EXPECT_EQ(alerts.shown[0].text,
              "The label is taken off its messages in Outlook (7 folders). The messages stay in "
              "their folders and your exports are not changed.");
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList{"Remove label", "Cancel"}));
    // The first button is the one that removes, so the alert has to mark it as destructive.
    EXPECT_TRUE(alerts.shown[0].firstDestructive);
    ASSERT_TRUE(alerts.answer({1, {}}));
    EXPECT_TRUE(sheetShown());
    // The question by itself changes nothing: after "Cancel" all seven rows are still there.
    EXPECT_EQ(Config::read(), seven);
}

TEST_F(LabelSheetTest, AConfirmedRemovalClosesTheSheetAndReopensDisabledWhileItRuns) {
    // Holds the removal back long enough for the sheet to be opened again while it is still
    // running.
    qputenv("DOVANE_FAULTS", "remove-label\tdelay\t1500");
    click(header("Lucru"));
    click(inRow("Work", "remove"));
    ASSERT_TRUE(alerts.answer({0, {}}));
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(model->automation()->labelBusy(), "Removing label “Work”…");
    // Opening stays possible during the work; the sheet then takes its disabled state and text
    // from the model instead of from the click that started the removal.
    click(item("gear"));
    ASSERT_TRUE(sheetShown());
    EXPECT_EQ(text("busyText"), "Removing label “Work”…");
    EXPECT_FALSE(visibleItem("done")->isEnabled());
    ASSERT_TRUE(idle());
    EXPECT_TRUE(visibleItem("done")->isEnabled());
    EXPECT_FALSE(inRow("Work", "pen")); // gone from the list
    // This label is in the same section, so finding it proves that the section is still open and
    // that "Work" is missing because it was removed.
    EXPECT_TRUE(inRow("Clients", "pen"));
    EXPECT_TRUE(fx::labels().value("1.M1.h").isEmpty());
}

} // namespace
