// The labeling result screen and its table: the rules of the summary and of the grouped rows,
// and the screen after a real labeling run of the stand-in, one folder of which is gone.
#include "tests/ui/LabelingScene.h"
#include "ui/labeling/DoneSummary.h"
#include "ui/labeling/ResultTableRows.h"

namespace fx = mailbox_fixture;

namespace {

// Checks the figures and rows of a finished labeling run on two levels. The DoneRules tests pass
// hand-made ApplyResult values straight to the static functions of DoneSummary and
// ResultTableRows, and read table entries back by role. The DoneScreen tests start from a small
// mailbox, let a run end or feed in an engine answer, then load DoneView and compare its items
// with the model. There the result has to be in the model before the view is shown, and settle
// comes before items are read.
ApplyResult okRow(int id, const QString& acc, const QString& folder, qint64 found, qint64 added,
                  qint64 had, qint64 errs = 0, const QString& label = "Work") {
    ApplyResult r;
    r.id = id;
    r.acc = acc;
    r.folder = folder;
    r.found = found;
    r.added = added;
    r.had = had;
    r.errs = errs;
    r.label = label;
    return r;
}

// Sets no counts, so a failed folder brings its note but adds nothing to the found, added and had
// sums.
ApplyResult errorRow(int id, const QString& acc, const QString& folder, const QString& note) {
    ApplyResult r;
    r.id = id;
    r.acc = acc;
    r.folder = folder;
    r.kind = ApplyResult::Kind::error;
    r.note = note;
    return r;
}

// An entry's value by role.
QVariant value(const KeyedListModel::Row& row, const char* role) {
    // The values lie in the order of roles, so the role's index finds its value. A name missing
    // from roles gives -1 and so an invalid QVariant, whose toBool is false; names here must match
    // the spelling in roles.
    return row.values.value(ResultTableRows::roles.indexOf(role));
}

class DoneRules : public HomeTest {};

TEST_F(DoneRules, SummaryLineAndTotals) {
    Model m;
    EXPECT_EQ(DoneSummary::summaryLine(m, 1204, 0), "1,204 messages labeled");
    // The labeled count gets a thousands separator and the error count does not: 1234 is written
    // both ways in one line.
    EXPECT_EQ(DoneSummary::summaryLine(m, 1234, 1234), "1,234 messages labeled · 1234 errors");
    EXPECT_EQ(DoneSummary::summaryLine(m, 0, 1), "0 messages labeled · 1 errors");
    const QList<ApplyResult> rows{okRow(0, "A", "Inbox", 10, 4, 6), errorRow(1, "", "Gone", "x"),
                                  okRow(2, "B", "Sent", 5, 2, 1, 2)};
    // The four sums are folders, found, added and had. The error row counts as a folder but adds
    // no messages: 3 rows, 10 + 5 = 15, 4 + 2 = 6, 6 + 1 = 7.
    EXPECT_EQ(DoneSummary::sums(rows), (std::array<qint64, 4>{3, 15, 6, 7}));
    EXPECT_EQ(DoneSummary::sums({}), (std::array<qint64, 4>{0, 0, 0, 0}));
}

// Grouping needs two lists of equal length and at least one named account. If either is lacking,
// the lines come back flat in their own order, with no heads.
TEST_F(DoneRules, PlainLinesGroupOnlyWhenEveryLineHasItsAccount) {
    using L = DoneSummary::PlainLine;
    Model m;
    struct Case {
        const char* what;
        QStringList results, accounts;
        QList<L> lines;
    };
    // In the first case c has no account and drops out, while d joins a under the first head
    // although b lies between them. The stored name "Pe acest Mac" is shown as "On this Mac";
    // "Lucru" stays as it is.
    const Case cases[] = {
        {"grouped, lines without an account left out",
         {"a: +1", "b: +2", "c: +3", "d: +4"},
         {"Pe acest Mac", "Lucru", "", "Pe acest Mac"},
         {{"On this Mac", true},
          {"a: +1", false},
          {"d: +4", false},
          {"Lucru", true},
          {"b: +2", false}}},
        {"no account named", {"a: +1", "b: +2"}, {"", ""}, {{"a: +1", false}, {"b: +2", false}}},
        {"lengths differ", {"a: +1", "b: +2"}, {"Lucru"}, {{"a: +1", false}, {"b: +2", false}}},
        {"nothing reported", {}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoneSummary::plainGroups(m, c.results, c.accounts), c.lines) << c.what;
}

TEST_F(DoneRules, TableGroupsByAccountInOrderOfFirstAppearance) {
    Model m;
    const QList<ApplyResult> rows{okRow(0, "A", "A1", 1, 0, 1), okRow(1, "B", "B1", 1, 1, 0),
                                  okRow(2, "A", "A2", 2, 2, 0), errorRow(3, "", "Gone", "x"),
                                  okRow(4, "Pe acest Mac", "Local", 1, 1, 0)};
    // Turns the entries into short strings: a head becomes "[title count]", with "first" if it
    // opens the table, and a folder row becomes its title. One comparison then covers order,
    // grouping and counts.
    QStringList shape;
    for (const KeyedListModel::Row& e : ResultTableRows::entriesFor(m, rows))
        shape << (value(e, "kind") == "head"
                      ? "[" + value(e, "title").toString() + " " + value(e, "count").toString() +
                            (value(e, "first").toBool() ? " first]" : "]")
                      : value(e, "title").toString());
    // A2 moves up to A1 although B1 came between them. The row without an account gets a head of
    // its own with a dash, and only the topmost head is marked first.
    EXPECT_EQ(shape, QStringList({"[A 2 folders first]", "A1", "A2", "[B 1 folder]", "B1",
                                  "[— 1 folder]", "Gone", "[On this Mac 1 folder]", "Local"}));

    QList<ApplyResult> many;
    for (int i = 0; i < 1500; ++i)
        many << okRow(i, "A", QString::number(i), 0, 0, 0);
    // The front entry is the single group's head, so this reads the folder count with its
    // thousands separator.
    EXPECT_EQ(value(ResultTableRows::entriesFor(m, many).front(), "count"), "1,500 folders");
}

TEST_F(DoneRules, RowCells) {
    Model m;
    struct Case {
        const char* what;
        ApplyResult row;
        QString added;
        bool positive, failed, warn;
        QString help, label;
    };
    // positive follows an added count above zero, and only then does the text get a plus sign.
    // failed marks a folder that failed as a whole, while warn is also set when single messages
    // failed: 7 added with 3 errors is positive and warn, but not failed.
    const Case cases[] = {
        {"labeled nothing", okRow(0, "A", "F", 5, 0, 5), "0", false, false, false,
         "Labeled successfully", "Work"},
        {"labeled 12", okRow(0, "A", "F", 1200, 12, 3), "+12", true, false, false,
         "Labeled successfully", "Work"},
        {"labeled 1,234", okRow(0, "A", "F", 1234, 1234, 0), "+1,234", true, false, false,
         "Labeled successfully", "Work"},
        {"errors but some labeled", okRow(0, "A", "F", 10, 7, 0, 3), "+7", true, false, true,
         "3 could not be labeled", "Work"},
        {"failed as a whole", errorRow(0, "A", "F", "not found"), "0", false, true, true,
         "not found", ""},
        {"no label", okRow(0, "A", "F", 1, 1, 0, 0, ""), "+1", true, false, false,
         "Labeled successfully", ""},
    };
    for (const Case& c : cases) {
        // Entry 0 is the account's head, so the folder's own row is entry 1.
        const KeyedListModel::Row e = ResultTableRows::entriesFor(m, {c.row}).at(1);
        EXPECT_EQ(value(e, "added"), c.added) << c.what;
        EXPECT_EQ(value(e, "positive").toBool(), c.positive) << c.what;
        EXPECT_EQ(value(e, "failed").toBool(), c.failed) << c.what;
        EXPECT_EQ(value(e, "warn").toBool(), c.warn) << c.what;
        EXPECT_EQ(value(e, "help"), c.help) << c.what;
        EXPECT_EQ(value(e, "label"), c.label) << c.what;
    }
    const KeyedListModel::Row e =
        ResultTableRows::entriesFor(m, {okRow(0, "A", "F", 1234, 5, 1001)}).at(1);
    EXPECT_EQ(value(e, "found"), "1,234");
    EXPECT_EQ(value(e, "had"), "1,001");
}

// The screen after a real run: the local Inbox and the work account's Inbox and Projects are
// labeled; Projects is gone from the mailbox when the run reaches it.
class DoneScreen : public LabelingScene {
protected:
    // Only writes the mailbox. Scanning is left to the tests, so that one of them can still change
    // the folders between scan and run.
    void SetUp() override {
        LabelingScene::SetUp();
        // Three messages on consecutive days; the S in a Maildir name marks a message as read.
        for (int i = 0; i < 3; ++i)
            fx::message("work", "", QString("w%1.Mw%1.h:2,S").arg(i), kSpring.addDays(i));
        fx::message("work", ".Projects", "p.Mp.h:2,", kSpring);
        fx::message("local", "", "l.Ml.h:2,", kSpring);
    }
};

TEST_F(DoneScreen, ARunWithAGoneFolderShowsTheGroupsTheErrorRowAndTheWarning) {
    scanAll();
    // This has to happen after the scan and before the run: the plan still lists Projects, so the
    // run looks for a folder that is no longer there.
    ASSERT_TRUE(QDir(fx::root() + "/work/.Projects").removeRecursively());
    applyAll();
    ASSERT_GE(model->labeling()->errorCount(), 1);

    show("import QtQuick\nimport Dovane.Ui\nDoneView {}", 900, 640);
    settle();
    EXPECT_EQ(find("mark")->property("symbol"), "exclamationmark");
    EXPECT_TRUE(text(find("summaryLine")).contains(" · 1 errors"))
        << text(find("summaryLine")).toStdString();
    EXPECT_TRUE(shown(find("totals")));
    EXPECT_TRUE(shown(find("resultTable")));
    EXPECT_FALSE(shown(find("plainResults")));

    QStringList heads;
    for (QQuickItem* head : findAll("groupHead"))
        heads << text(find("account", head)) + " " + text(find("folderCount", head));
    QStringList expected;
    // The expected heads are worked out from the run's own result rows: each distinct account
    // once, with the number of rows that carry it. The test thus checks that the view agrees with
    // the model.
    for (const QString& acc : model->unique([&] {
             QStringList a;
             for (const ApplyResult& r : model->labeling()->resultRows())
                 a << r.acc;
             return a;
         }())) {
        // The comparison adds 1 for each row of this account and 0 for the others.
        qsizetype n = 0;
        for (const ApplyResult& r : model->labeling()->resultRows())
            n += r.acc == acc;
        expected << model->accLabel(acc) + " " +
                        (n == 1 ? "1 folder" : QString("%1 folders").arg(n));
    }
    EXPECT_EQ(heads, expected);
    EXPECT_TRUE(heads.first().startsWith("On this Mac ")) << heads.join(", ").toStdString();

    // The gone folder's row carries the engine's note across the number columns.
    QQuickItem* gone = nullptr;
    for (QQuickItem* row : findAll("resultRow"))
        if (text(find("folder", row)) == "Projects") gone = row;
    ASSERT_TRUE(gone);
    EXPECT_TRUE(shown(find("note", gone)));
    EXPECT_EQ(text(find("note", gone)), "not found");
    EXPECT_FALSE(shown(find("found", gone)));
    EXPECT_FALSE(shown(find("labelCell", gone)));
    EXPECT_EQ(find("mark", gone)->property("symbol"), "exclamationmark.triangle.fill");

    // A labeled folder shows its counts and its label.
    QQuickItem* inbox = nullptr;
    // Both accounts have an Inbox, and the last match is kept. Asking for a visible found cell
    // leaves out error rows, which hide it.
    for (QQuickItem* row : findAll("resultRow"))
        if (text(find("folder", row)) == "Inbox" && shown(find("found", row))) inbox = row;
    ASSERT_TRUE(inbox);
    EXPECT_TRUE(text(find("added", inbox)).startsWith('+'));
    EXPECT_TRUE(shown(find("pill", inbox)));
    EXPECT_EQ(find("mark", inbox)->property("symbol"), "checkmark.circle.fill");

    // Done goes home and keeps the figures.
    const int labelled = model->labeling()->labelled();
    click(find("right"));
    EXPECT_EQ(model->step(), Step::home);
    EXPECT_EQ(model->labeling()->labelled(), labelled);
}

TEST_F(DoneScreen, RowsWithoutAnAccountFormTheDashGroup) {
    scanAll();
    // The fault is one line of three fields parted by real tabs. The answer in the third field
    // keeps its own tabs and line ends as backslash sequences, so they do not split the line. It
    // reports a full row for Inbox, an error for Old and a short row for Loose that stops after
    // its error count.
    qputenv("DOVANE_FAULTS", "apply\tanswer\tOK\\t3\\nR\\tInbox\\t3\\t0\\tLucru\\t1\\t4\\tWork"
                             "\\nE\\tOld\\tgone away\\nR\\tLoose\\t0\\t2");
    applyAll();
    show("import QtQuick\nimport Dovane.Ui\nDoneView {}", 900, 640);
    settle();
    QStringList heads;
    for (QQuickItem* head : findAll("groupHead"))
        heads << text(find("account", head)) + " " + text(find("folderCount", head));
    // Only Inbox names an account; Old and Loose share the dash group.
    EXPECT_EQ(heads, QStringList({"Lucru 1 folder", "— 2 folders"}));
    QStringList totals;
    for (QQuickItem* value : findAll("value", find("totals")))
        totals << text(value);
    // Folders, found, added and had. Old and Loose add to the folder count alone, so the other
    // three figures are those of Inbox.
    EXPECT_EQ(totals, QStringList({"3", "4", "3", "1"}));
    // The 3 errors are the 2 messages that failed in Loose and 1 for Old as a whole.
    EXPECT_EQ(text(find("summaryLine")), "3 messages labeled · 3 errors");
    const QList<QQuickItem*> rows = findAll("resultRow");
    // Stops the test here on another size, since the rows are read by index below.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(text(find("note", rows[1])), "gone away");
    EXPECT_TRUE(shown(find("note", rows[1])));
    EXPECT_EQ(text(find("added", rows[2])), "0");
    // Loose came without a label, so it has no pill to show; its 2 errors still give it the
    // warning mark.
    EXPECT_FALSE(shown(find("pill", rows[2])));
    EXPECT_EQ(find("mark", rows[2])->property("symbol"), "exclamationmark.triangle.fill");
}

TEST_F(DoneScreen, ExportLeadsToTheExportChoice) {
    scanAll();
    applyAll();
    show("import QtQuick\nimport Dovane.Ui\nDoneView {}", 900, 640);
    settle();
    // The left button opens the export choice, while the right one ends at the start page.
    click(find("left"));
    EXPECT_EQ(model->step(), Step::exportPick);
    model->setStep(Step::home); // stops the year counts the choice started
}

TEST_F(DoneScreen, ARunWithoutFolderRowsShowsThePlainBoxAndNoTotals) {
    // Feeds the answer straight into the model, with no scan or run. It has a count but no folder
    // rows, and that is what makes the view choose the plain box over the table.
    model->labeling()->readApplyAnswer("OK\t0");
    show("import QtQuick\nimport Dovane.Ui\nDoneView {}", 900, 640);
    settle();
    EXPECT_EQ(find("mark")->property("symbol"), "checkmark");
    EXPECT_EQ(text(find("summaryLine")), "0 messages labeled");
    EXPECT_FALSE(shown(find("totals")));
    EXPECT_FALSE(shown(find("resultTable")));
    EXPECT_TRUE(shown(find("plainResults")));
    // With nothing reported the plain box is visible but holds no lines.
    EXPECT_TRUE(findAll("line").isEmpty());
}

} // namespace
