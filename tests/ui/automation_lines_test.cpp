// The automation tab's rules on a real model over a config.tsv and a history.tsv on disk: the
// state line and the cards, and every line of the monitored folders' list with its actions.
#include "foundation/Config.h"
#include "foundation/State.h"
#include "tests/model/StatusFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/automation/AutomationState.h"
#include "ui/automation/MonitoredLines.h"

namespace {

using Kind = MonitoredLines::Kind;

// The values go into ConfigRow by position, so the order here has to follow its fields. The
// trailing true is what makes each rule start switched on; an empty `applied` stands for a rule
// that has not labeled anything yet.
ConfigRow rule(const QString& kind, const QString& fid, const QString& acc, const QString& label,
               const QString& value, const QString& applied = {}, qint64 count = 0) {
    return {kind, fid, acc, label, value, false, count, applied, true};
}

// Each test gets a new fixture and so a new `model`. The checks read lines computed from that
// model, which means a change made through a MonitoredLines or AutomationState object shows up in
// outline() without passing anything between them.
class AutomationLines : public StatusTest {
protected:
    // Writes the rules and the history, then reads them as the status refresh does.
    void load(const QList<ConfigRow>& rows, const QStringList& goneFolders = {}) {
        ASSERT_TRUE(Config::write(rows));
        // A folder counts as gone because of a history line that holds its path, not because of
        // anything in the rule. The lines have to be on disk before refresh() below, or the model
        // would still show the folder as present.
        for (const QString& folder : goneFolders)
            historyLine({"2026-03-13 08:00", "warn", "folder-gone", folder, "", ""});
        ASSERT_TRUE(refresh(model));
    }
    // Computed again from the model at every call, so two calls around a toggle can differ.
    QList<MonitoredLines::Line> lines() const { return MonitoredLines::linesOf(model); }
    // Each line as kind and its main text: the account's name or the folder's name line.
    QStringList outline() const {
        // Rows are written with nameLine rather than name, since only nameLine carries the account
        // in front of a gone row lifted out of its section. The number after "row" or "folder" is
        // the depth in the tree, and 0 in a flat list.
        QStringList out;
        for (const auto& l : lines()) {
            switch (l.kind) {
            case Kind::account:
                out << "account " + l.accName + " " + l.count;
                break;
            case Kind::section:
                out << QString("section %1 %2 %3")
                           .arg(l.accName, l.open ? "open" : "closed", l.summary);
                break;
            case Kind::folder:
                out << QString("folder %1 %2").arg(l.depth).arg(l.name);
                break;
            case Kind::row:
                out << QString("row %1 %2").arg(l.depth).arg(l.nameLine);
                break;
            }
        }
        return out;
    }
    const MonitoredLines::Line* find(const QString& nameLine) const {
        // The list is static so that the returned pointer outlives the call. The next find()
        // replaces its content, so finish with one result before asking for another. A name
        // without a row gives nullptr.
        static QList<MonitoredLines::Line> kept;
        kept = lines();
        for (const auto& l : kept)
            if (l.kind == Kind::row && l.nameLine == nameLine) return &l;
        return nullptr;
    }

    Model model;
};

TEST_F(AutomationLines, NameAndSecondaryTextOfEveryKind) {
    // The `tree` flag decides whether the secondary text repeats the path: in a tree the parents
    // are already on screen, so "Inbox › Projects · Label: Work" shrinks to "Label: Work". Empty
    // path parts are skipped, which turns "/Top//Leaf/" into the name "Leaf" with prefix "Top". A
    // path with no parts at all, "//", is shown whole.
    const struct {
        ConfigRow row;
        bool tree;
        QString name, prefix, sub;
    } cases[] = {
        {rule("F", "1", "A", "Inbox/Projects/2024", "Work"), false, "2024", "Inbox › Projects",
         "Inbox › Projects · Label: Work"},
        {rule("F", "1", "A", "Inbox/Projects/2024", "Work"), true, "2024", "Inbox › Projects",
         "Label: Work"},
        {rule("D", "2", "A", "Inbox", "Home"), false, "Inbox", "", "Label: Home"},
        {rule("Y", "3", "A", "Archive/Clients", "Clients"), false, "Clients", "Archive",
         "Archive · Label by year: Clients"},
        {rule("Y", "3", "A", "Archive/Clients", "Clients"), true, "Clients", "Archive",
         "Label by year: Clients"},
        {rule("S", "4", "A", "Sent Items", "2022,2023"), false, "Sent Items", "",
         "Sent mail by year: 2022, 2023"},
        {rule("D", "5", "A", "//", "X"), false, "//", "", "Label: X"},
        {rule("D", "6", "A", "/Top//Leaf/", "X"), false, "Leaf", "Top", "Top · Label: X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MonitoredLines::nameOf(c.row.label), c.name) << c.row.label.toStdString();
        // The prefix depends on the path alone, so the flat and the tree case of one folder expect
        // the same value; only subOf() takes the flag.
        EXPECT_EQ(MonitoredLines::pathPrefix(c.row.label), c.prefix) << c.row.label.toStdString();
        EXPECT_EQ(MonitoredLines::subOf(model, c.row, c.tree), c.sub) << c.row.label.toStdString();
    }
}

TEST_F(AutomationLines, AFlatRowShowsItsPathBeforeThePillAndWhenItWasLabeled) {
    // One rule each of F, Y and S, and only the first has been applied. Three rows stay below the
    // limit for sections, so find() meets them as flat rows.
    load({rule("F", "1", "Lucru", "Inbox/Projects/2024", "Work", "2026-03-14 08:05", 1234),
          rule("Y", "2", "Lucru", "Archive/Clients", "Clients"),
          rule("S", "3", "Lucru", "Sent Items", "2022,2023")});
    const auto* f = find("2024");
    ASSERT_TRUE(f);
    // The label of an F rule is drawn as a pill, so the path moves to `prefix` and brings its own
    // closing dot. The Y rule below is plain text and keeps path and label together in `sub`.
    EXPECT_EQ(f->subKind, "pill");
    EXPECT_EQ(f->prefix, "Inbox › Projects ·");
    // "Today" holds because the tests' current day is 14 March 2026, the day in the rule's applied
    // time.
    EXPECT_EQ(f->right, "Labeled Today, 08:05");
    // From here on `f` must not be read: this call replaces the list it points into.
    const auto* y = find("Clients");
    ASSERT_TRUE(y);
    EXPECT_EQ(y->subKind, "text");
    EXPECT_EQ(y->sub, "Archive · Label by year: Clients");
    EXPECT_EQ(y->right, "");
    EXPECT_EQ(find("Sent Items")->sub, "Sent mail by year: 2022, 2023");
}

TEST_F(AutomationLines, FiveRowsAreFlatUnderPlainHeaders) {
    // Written in neither name nor display order, so the outline below proves the sorting: Bills is
    // the lowest folder name and brings its account to the top, although Lucru is written first.
    load({rule("D", "1", "Lucru", "Inbox", "Work"), rule("D", "2", "Lucru", "Projects", "Work"),
          rule("D", "3", "Lucru", "Clients", "Clients"),
          rule("D", "4", "Pe acest Mac", "Inbox", "Home"),
          rule("D", "5", "Pe acest Mac", "Bills", "Home")});
    // Accounts come in the order their first row has in the list (by folder name here).
    EXPECT_EQ(outline(),
              (QStringList{"account On this Mac 2", "row 0 Bills", "row 0 Inbox", "account Lucru 3",
                           "row 0 Clients", "row 0 Inbox", "row 0 Projects"}));
    // Copied by value, because lines() returns a temporary list. The key keeps the account name as
    // stored in the config, "Pe acest Mac", while the visible text is the translated "On this
    // Mac".
    const auto header = lines().first();
    EXPECT_EQ(header.access, "On this Mac");
    EXPECT_EQ(header.openKey, "mon|Pe acest Mac");
    // A plain header: its key never opens or closes anything.
    EXPECT_TRUE(model.automation()->accOpen().isEmpty());
}

TEST_F(AutomationLines, SixRowsAreClosedSectionsThatOpenToTrees) {
    // The sixth row is what turns flat lists into sections. Work is used by four rules and counts
    // once; the empty label and the years of the S rule are not labels, hence "1 label" for six
    // folders.
    load({rule("D", "1", "Pe acest Mac", "Inbox", "Work", "2026-03-13 17:40"),
          rule("D", "2", "Pe acest Mac", "Inbox/Projects", "Work", "2026-03-14 08:05"),
          rule("D", "3", "Pe acest Mac", "Inbox/Projects/Old", "", ""),
          rule("S", "4", "Pe acest Mac", "Sent Items", "2024"),
          rule("F", "5", "Pe acest Mac", "Archive/2023", "Work"),
          rule("Y", "6", "Pe acest Mac", "Archive/Clients", "Work")});
    EXPECT_EQ(outline(), QStringList{"section On this Mac closed 6 folders · 1 label"});
    EXPECT_EQ(lines().first().access, "Expand On this Mac");
    // The section shows the latest applied time among its rows: 08:05 on the 14th wins over 17:40
    // on the 13th.
    EXPECT_EQ(lines().first().right, "Labeled Today, 08:05");

    // The open state lives in the model and not in this object, so toggling through `list` also
    // changes what outline() reports.
    MonitoredLines list;
    list.setModel(&model);
    list.toggleOpen("mon|Pe acest Mac");
    EXPECT_EQ(model.automation()->accOpen(), QSet<QString>{"mon|Pe acest Mac"});
    EXPECT_EQ(list.line(0).access, "Collapse On this Mac");
    EXPECT_TRUE(list.line(0).open);
    // The section line is cut off to leave the tree. Inbox has a rule of its own and is a row;
    // Archive has none and appears as a plain folder because two monitored folders lie below it.
    // Branches start closed, so Projects is not listed yet.
    const QStringList closedTree = outline().mid(1);
    EXPECT_TRUE(closedTree.contains("row 0 Inbox")) << closedTree.join('\n').toStdString();
    EXPECT_TRUE(closedTree.contains("folder 0 Archive")) << closedTree.join('\n').toStdString();
    EXPECT_FALSE(closedTree.contains("row 1 Projects")) << closedTree.join('\n').toStdString();

    // Inbox has a monitored folder below it: its arrow opens the branch, kept in the model.
    int inbox = -1;
    // Looked up by name so the test does not depend on where Inbox sorts. The index stays right
    // through both toggles below, since the branch's lines come after their parent.
    for (int i = 0; i < list.rowCount(); ++i)
        if (list.line(i).kind == Kind::row && list.line(i).name == "Inbox") inbox = i;
    ASSERT_GE(inbox, 0);
    EXPECT_TRUE(list.line(inbox).hasKids);
    EXPECT_FALSE(list.line(inbox).node.open);
    list.toggleNode(inbox);
    EXPECT_TRUE(model.automation()->autoExpanded().contains(list.line(inbox).node.path));
    EXPECT_TRUE(outline().contains("row 1 Projects")) << outline().join('\n').toStdString();
    list.toggleNode(inbox);
    EXPECT_TRUE(model.automation()->autoExpanded().isEmpty());

    list.toggleOpen("mon|Pe acest Mac");
    EXPECT_TRUE(model.automation()->accOpen().isEmpty());
    EXPECT_EQ(list.rowCount(), 1);
}

TEST_F(AutomationLines, GoneRowsOfClosedSectionsStayInSight) {
    load({rule("D", "1", "Pe acest Mac", "Inbox", "Home"),
          rule("D", "2", "Pe acest Mac", "Old/Gone", "Home"),
          rule("D", "3", "Lucru", "Inbox", "Work"), rule("D", "4", "Lucru", "Clients", "Work"),
          rule("D", "5", "Lucru", "Projects", "Work"), rule("D", "6", "Lucru", "Bills", "Bills")},
         {"Old/Gone"});
    // Bills, Clients, Inbox and Projects give Lucru four folders under two labels. The lifted row
    // is still counted in its own section, which therefore says 2 folders and not 1.
    EXPECT_EQ(outline(),
              (QStringList{"row 0 On this Mac › Gone", "section Lucru closed 4 folders · 2 labels",
                           "section On this Mac closed 2 folders · 1 label"}));
    const auto gone = lines().first();
    EXPECT_TRUE(gone.gone);
    EXPECT_EQ(gone.subKind, "gone");
    EXPECT_EQ(gone.sub, "Not found in Outlook (moved, renamed or deleted)");
    EXPECT_EQ(gone.right, "");

    MonitoredLines list;
    list.setModel(&model);
    list.toggleOpen("mon|Pe acest Mac");
    // Open: the gone row leaves the top and shows in its tree, whose branch stays open for it.
    EXPECT_EQ(outline(), (QStringList{"section Lucru closed 4 folders · 2 labels",
                                      "section On this Mac open 2 folders · 1 label", "row 0 Inbox",
                                      "folder 0 Old", "row 1 Gone"}));
    // Index 4 follows from the outline above: two sections, Inbox, the folder Old, then Gone.
    EXPECT_TRUE(list.line(4).gone);
    EXPECT_TRUE(list.line(4).tree);
    // The removal link of a gone row takes every row of that folder path out of config.tsv.
    list.remove(4);
    // Six rules minus the gone one leaves five. The history still names the folder, but without a
    // rule there is nothing to list.
    EXPECT_EQ(Config::read().size(), 5);
    EXPECT_FALSE(outline().join('\n').contains("Gone"));
}

TEST_F(AutomationLines, TheSwitchWritesEnabledAndDetailsOpenOnlyOutsideStandard) {
    load({rule("D", "1", "Lucru", "Inbox", "Work", "", 1234)});
    MonitoredLines list;
    list.setModel(&model);
    // Index 0 is the account header and index 1 the rule, the one used in the rest of this test.
    ASSERT_EQ(list.rowCount(), 2);
    list.setEnabled(1, false);
    // Reading the file again proves the switch was saved; the next check proves the list took the
    // change over as well.
    EXPECT_FALSE(Config::read().first().enabled);
    EXPECT_FALSE(list.line(1).row.enabled);
    list.setEnabled(1, true);
    EXPECT_TRUE(Config::read().first().enabled);

    list.toggleDetails(1); // standard mode: nothing opens
    EXPECT_TRUE(model.automation()->monExpanded().isEmpty());
    EXPECT_FALSE(list.line(1).details);

    model.setMode(AppMode::advanced);
    list.toggleDetails(1);
    // The key is kind, account and folder id joined by bars, so rules of different accounts do not
    // share their open state.
    EXPECT_EQ(model.automation()->monExpanded(), QSet<QString>{"D|Lucru|1"});
    EXPECT_TRUE(list.line(1).details);
    EXPECT_EQ(list.line(1).detailPath, "Folder: Inbox");
    EXPECT_EQ(list.line(1).detailCount, "1,234 messages when last labeled");
    // Back to standard and again to advanced: the open details come back.
    model.setMode(AppMode::standard);
    // The mode only hides the details. The key stays in monExpanded, which is why they return in
    // advanced mode until toggled off.
    EXPECT_FALSE(list.line(1).details);
    model.setMode(AppMode::advanced);
    EXPECT_TRUE(list.line(1).details);
    list.toggleDetails(1);
    EXPECT_TRUE(model.automation()->monExpanded().isEmpty());
}

TEST_F(AutomationLines, StateLineAndCards) {
    AutomationState state;
    state.setModel(&model);
    // The last run is the later of lastScan and lastAuto, so the two h1 cases with swapped times
    // both say 14:05. Off leaves the times out even when a scan is known. Interval schedules name
    // their interval, while the weekly one works out a date: after Saturday 14 March 2026 the next
    // Friday is the 20th.
    const struct {
        Sched sched;
        QString lastScan, lastAuto, text;
    } cases[] = {
        {Sched::off, "2026-03-14 09:00", "",
         "Off · new messages stay unlabeled until you label them"},
        {Sched::h1, "2026-03-14 09:00", "2026-03-14 14:05",
         "Active · last run today, 14:05 · next Every hour"},
        {Sched::h1, "2026-03-14 14:05", "2026-03-14 09:00",
         "Active · last run today, 14:05 · next Every hour"},
        {Sched::m15, "2026-03-13 09:30", "",
         "Active · last run yesterday, 09:30 · next Every 15 minutes"},
        {Sched::h3, "", "", "Active · last run never · next Every 3 hours"},
        {Sched::fri, "2026-03-03 11:00", "",
         "Active · last run mar 3, 11:00 · next Mar 20, 2026 at 11:00 AM"},
    };
    for (const auto& c : cases) {
        // The status is set straight on the model, without files, and the same AutomationState has
        // to follow each change.
        LabelingStatus status;
        status.sched = c.sched;
        status.lastScan = c.lastScan;
        status.lastAuto = c.lastAuto;
        model.health()->setStatus(status);
        EXPECT_EQ(state.stateText(), c.text);
        EXPECT_EQ(state.off(), c.sched == Sched::off);
        EXPECT_EQ(state.menuLabel(), model.t(key(c.sched)) + "  ▾");
        EXPECT_EQ(state.cardTitle(), c.sched == Sched::off
                                         ? "Automation is off"
                                         : "New messages are labeled automatically");
    }
    QStringList menu;
    for (const QVariant& item : state.schedules())
        menu << item.toMap().value("text").toString();
    EXPECT_EQ(menu, (QStringList{"Off", "Every 15 minutes", "Every hour", "Every 3 hours",
                                 "Every Friday at 11:00"}));
}

TEST_F(AutomationLines, PreviewCardTexts) {
    AutomationState state;
    state.setModel(&model);
    EXPECT_FALSE(state.preview());
    // The numbers are new messages, already labeled ones and folders, as the second result shows:
    // 12, 40 and 3. With 0 new messages the card still appears to say so, but offers nothing to
    // apply.
    model.automation()->setLabelPreview(SimResult{"k", 0, 1234, 0, {}});
    EXPECT_TRUE(state.preview());
    EXPECT_EQ(state.previewText(), "No new messages to label (1,234 already labeled).");
    EXPECT_FALSE(state.canApplyPreview());
    model.automation()->setLabelPreview(SimResult{"k", 12, 40, 3, {}});
    EXPECT_EQ(state.previewText(),
              "12 new messages in 3 folders would get a label (40 already labeled).");
    EXPECT_TRUE(state.canApplyPreview());
    state.dismissPreview();
    // Dismissing clears the result in the model itself, so no other view of it keeps the preview.
    EXPECT_FALSE(model.automation()->labelPreview().has_value());
    EXPECT_FALSE(state.preview());
}

TEST_F(AutomationLines, SectionLabelsAndNeverLabeled) {
    // Account A has four rules but one label: Work is there twice, one label is empty, and "2024"
    // is a year of sent mail. Account B has three different labels.
    load({rule("D", "1", "A", "One", "Work"), rule("D", "2", "A", "Two", "Work"),
          rule("D", "3", "A", "Three", ""), rule("S", "4", "A", "Sent", "2024"),
          rule("D", "5", "B", "Four", "X"), rule("D", "6", "B", "Five", "Y"),
          rule("D", "7", "B", "Six", "Z")});
    const auto all = lines();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].summary, "4 folders · 1 label");
    EXPECT_EQ(all[0].right, "");
    EXPECT_EQ(all[1].summary, "3 folders · 3 labels");
}

} // namespace
