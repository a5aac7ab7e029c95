// The monitored folders of the automation tab and their folder tree: order, gone folders,
// switching and removing rows, expand and collapse, and the caches of both lists.
#include "foundation/Config.h"
#include "model/AutoTree.h"
#include "tests/model/StatusFixture.h"

namespace {

// The label is the folder's path, split at "/" to make the tree. Kind, account and folder id make
// up the id of a row, as in "r|D|Lucru|7".
ConfigRow row(const QString& label, const QString& fid, const QString& acc = "Lucru",
              const QString& kind = "D", bool pending = false) {
    return {kind, fid, acc, label, "L", pending, 0, "", true};
}

// Each line as depth, id and open state: "0 h|Inbox +" (open), "-" (closed), "." (no kids).
QStringList lines(const QList<AutoItem>& items) {
    QStringList out;
    for (const AutoItem& i : items) {
        QString id = i.id();
        // Replaces the control character U+0001, which would be invisible in the output of a
        // failed check.
        id.replace(QChar(0x0001), "^");
        out << QString::number(i.depth) + ' ' + id + ' ' +
                   (!i.node.hasKids ? "."
                    : i.node.open   ? "+"
                                    : "-");
    }
    return out;
}

// The scan file's folder rows with their role ranks, as the engine writes them.
void scanFile(const QList<std::pair<QString, int>>& ranks) {
    // Only the folder id and the rank, the last field, vary between the rows; the path is the same
    // filler in each.
    QByteArray text;
    for (const auto& [fid, rank] : ranks)
        text += "F\tLucru\t" + fid.toUtf8() + "\tpath\t\t1\t" + QByteArray::number(rank) + '\n';
    testing_support::writeFile(Paths::scan(), text);
}

class AutoTree : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        // The cache is global to the process, so a tree left by an earlier test could otherwise
        // answer for this one.
        gAutoTreeCache.clear();
    }
};

TEST_F(AutoTree, HeadersAboveADeepRowAndCollapsedFolders) {
    // One row three levels down. The two folders above it have no rows of their own and appear as
    // headers. No set at all means that everything is open, while an empty set means that
    // everything is closed; a set with "Inbox" opens that folder alone and leaves its child
    // closed.
    const QList<ConfigRow> rows = {row("Inbox/Projects/2024", "7")};
    EXPECT_EQ(lines(autoTreeBuild(rows, std::nullopt)),
              QStringList({"0 h|Inbox +", "1 h|Inbox/Projects +", "2 r|D|Lucru|7 ."}));
    EXPECT_EQ(lines(autoTreeBuild(rows, QSet<QString>{})), QStringList({"0 h|Inbox -"}));
    EXPECT_EQ(lines(autoTreeBuild(rows, QSet<QString>{"Inbox"})),
              QStringList({"0 h|Inbox +", "1 h|Inbox/Projects -"}));
    const QList<AutoItem> items = autoTreeBuild(rows, std::nullopt);
    EXPECT_EQ(items[1].name, "Projects");
    EXPECT_EQ(items[1].path, "Inbox/Projects");
    EXPECT_EQ(items[2].kind, AutoItem::Kind::row);
    EXPECT_EQ(items[2].row, rows[0]);
    EXPECT_EQ(items[2].node.path, "Inbox/Projects/2024");
}

TEST_F(AutoTree, OrderRowsAndDuplicatePaths) {
    // Rank comes first, which puts Inbox on top. The others follow by name without regard to case
    // and with numbers compared by value, so "alpha" stands before "Beta" and "File 9" before
    // "File 10". The empty part in "A//B" is dropped, giving B directly below A.
    const QList<ConfigRow> rows = {row("Zeta", "1"),    row("alpha", "2"), row("Beta", "3"),
                                   row("Beta", "4"),    row("Inbox", "5"), row("A//B", "6"),
                                   row("File 10", "8"), row("File 9", "9")};
    const AutoRank rank = [](const ConfigRow& r) { return r.label == "Inbox" ? 1 : 9; };
    EXPECT_EQ(lines(autoTreeBuild(rows, std::nullopt, {}, rank)),
              QStringList({"0 r|D|Lucru|5 .", "0 h|A +", "1 r|D|Lucru|6 .", "0 r|D|Lucru|2 .",
                           "0 r|D|Lucru|3 .", "0 r|D|Lucru|4 .", "0 r|D|Lucru|9 .",
                           "0 r|D|Lucru|8 .", "0 r|D|Lucru|1 ."}));
    const QList<AutoItem> items = autoTreeBuild(rows, std::nullopt, {}, rank);
    // Two rows share the path "Beta". The second gets U+0001 and its folder id appended, so that
    // the two nodes remain distinct.
    EXPECT_EQ(items[5].node.path, QString("Beta") + QChar(0x0001) + "4");
    // Without a rank every row counts 9.
    EXPECT_EQ(lines(autoTreeBuild(rows, std::nullopt)).first(), "0 h|A +");
    // A row for a folder that already heads others is attached to it.
    EXPECT_EQ(lines(autoTreeBuild({row("A/B", "1"), row("A", "2")}, QSet<QString>{})),
              QStringList({"0 r|D|Lucru|2 -"}));
    // An empty label is one folder with an empty name; a later row of the same key replaces it.
    EXPECT_EQ(lines(autoTreeBuild({row("", "1")}, std::nullopt)), QStringList({"0 r|D|Lucru|1 ."}));
}

TEST_F(AutoTree, AGoneFolderKeepsItsParentsOpen) {
    const QList<ConfigRow> rows = {row("A/B/C", "1"), row("X/Y", "2")};
    Model model;
    // With nothing in the expanded set both trees would be closed, but the gone folder forces A
    // and A/B open so that it can be seen. X has no gone folder below it and stays closed.
    const QSet<QString> gone = {"A/B/C"};
    const QList<AutoItem> items = autoTreeBuild(rows, model.automation()->autoExpanded(), gone);
    EXPECT_EQ(lines(items), QStringList({"0 h|A +", "1 h|A/B +", "2 r|D|Lucru|1 .", "0 h|X -"}));
    model.automation()->toggleAutoNode(items[0].node); // open already: nothing to take out
    EXPECT_TRUE(model.automation()->autoExpanded().isEmpty());
    // The forced opening does not depend on the set, so the press on A changes nothing in the
    // list.
    EXPECT_EQ(lines(autoTreeBuild(rows, model.automation()->autoExpanded(), gone)), lines(items));

    model.automation()->toggleAutoNode(items[2].node); // no children: no change
    EXPECT_TRUE(model.automation()->autoExpanded().isEmpty());
    // A closed node goes into the set by its path; pressing the same node once it is open takes it
    // out again.
    model.automation()->toggleAutoNode(items[3].node);
    EXPECT_EQ(model.automation()->autoExpanded(), QSet<QString>{"X"});
    const QList<AutoItem> opened = autoTreeBuild(rows, model.automation()->autoExpanded(), gone);
    EXPECT_EQ(lines(opened).mid(3), QStringList({"0 h|X +", "1 r|D|Lucru|2 ."}));
    model.automation()->toggleAutoNode(opened[3].node);
    EXPECT_TRUE(model.automation()->autoExpanded().isEmpty());
}

// Walking 3000 levels guards against a build whose depth of calls grows with the path.
TEST_F(AutoTree, AVeryDeepPathIsListed) {
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names << "n" + QString::number(i);
    const QList<AutoItem> items = autoTreeBuild({row(names.join('/'), "1")}, std::nullopt);
    // There are 2999 headers and the row itself, so the last item has depth 2999.
    ASSERT_EQ(items.size(), 3000);
    EXPECT_EQ(items.last().depth, 2999);
    EXPECT_EQ(items.last().kind, AutoItem::Kind::row);
}

TEST_F(AutoTree, TheCacheIsKeptPerAccountUntilAnInputChanges) {
    // A list without rows is cached as well, under an empty account name.
    EXPECT_TRUE(autoTreeItems({}, std::nullopt, {}, {}, true).isEmpty());
    EXPECT_TRUE(gAutoTreeCache.contains(""));

    const QList<ConfigRow> rows = {row("B", "1"), row("A", "2")};
    // The rank function serves as a probe: the order of the result tells whether the list was
    // built just now with this function or came from the cache. Folder 1 before 2 means built with
    // bFirst, 2 before 1 means built by name.
    const AutoRank bFirst = [](const ConfigRow& r) { return r.label == "B" ? 1 : 9; };
    const QStringList ranked = {"0 r|D|Lucru|1 .", "0 r|D|Lucru|2 ."};
    const QStringList byName = {"0 r|D|Lucru|2 .", "0 r|D|Lucru|1 ."};
    EXPECT_EQ(lines(autoTreeItems(rows, std::nullopt, {}, bFirst, true)), ranked);
    // Another rank function alone does not rebuild.
    EXPECT_EQ(lines(autoTreeItems(rows, std::nullopt, {}, {}, true)), ranked);
    // The last argument is one of the inputs compared, so changing it builds the list again, now
    // without ranks.
    EXPECT_EQ(lines(autoTreeItems(rows, std::nullopt, {}, {}, false)), byName);
    // Each input does.
    EXPECT_EQ(lines(autoTreeItems(rows, std::nullopt, {"Q"}, {}, true)), byName);
    // Only the function differs from the call before, so the list by name comes back from the
    // cache.
    EXPECT_EQ(lines(autoTreeItems(rows, std::nullopt, {"Q"}, bFirst, true)), byName);
    // The expanded set changes from none to an empty one. These count as different inputs although
    // no folder here could be opened or closed.
    EXPECT_EQ(lines(autoTreeItems(rows, QSet<QString>{}, {"Q"}, bFirst, true)), ranked);
    EXPECT_EQ(lines(autoTreeItems(rows, QSet<QString>{}, {"Q"}, {}, true)), ranked);
    QList<ConfigRow> changed = rows;
    // The flag does not influence the order, but the rows are compared as a whole.
    changed[1].enabled = false;
    EXPECT_EQ(lines(autoTreeItems(changed, QSet<QString>{}, {"Q"}, {}, true)), byName);
    // A new scan file changes the role stamp.
    EXPECT_EQ(lines(autoTreeItems(changed, QSet<QString>{}, {"Q"}, bFirst, true)), byName);
    scanFile({});
    clock.advanceSecs(2);
    EXPECT_EQ(lines(autoTreeItems(changed, QSet<QString>{}, {"Q"}, bFirst, true)), ranked);
    // Accounts are kept apart.
    EXPECT_EQ(lines(autoTreeItems({row("C", "3", "Alt")}, std::nullopt, {}, {}, true)),
              QStringList({"0 r|D|Alt|3 ."}));
    // One entry each for the empty account name, Lucru and Alt; the many calls for Lucru replaced
    // one another.
    EXPECT_EQ(gAutoTreeCache.size(), 3);
}

TEST_F(AutoTree, MonitoredRowsByRoleThenPathAndTheirCache) {
    Model model;
    // Asked once while the table is empty, so that the later calls also prove that this first
    // answer is not kept.
    EXPECT_TRUE(model.automation()->monitoredRows().isEmpty());
    scanFile({{"1", 9}, {"2", 1}, {"3", 9}, {"5", 4}});
    clock.advanceSecs(2);
    // The pending row is left out. Folder 6 is not in the scan file and gets the sent rank from
    // its kind S, while folder 7 has neither and sorts with the rank 9 rows. "alpha" and "Alpha"
    // are equal without regard to case, so 3 stays before 7.
    model.health()->setConfigRows({row("Zeta", "1"), row("Inbox", "2"), row("alpha", "3"),
                                   row("Pending", "4", "Lucru", "D", true),
                                   row("Sent 2024", "6", "Lucru", "S"), row("Alpha", "7"),
                                   row("Trash", "5")});
    QStringList fids;
    for (const ConfigRow& r : model.automation()->monitoredRows())
        fids << r.fid;
    // Inbox 1, sent 2, Deleted Items 4, then by path (equal paths keep their table order).
    EXPECT_EQ(fids, QStringList({"2", "6", "5", "3", "7", "1"}));

    // A new scan with other roles is taken in.
    scanFile({{"1", 3}});
    touch(Paths::scan(), 5); // a file date of its own, however fast the test runs
    clock.advanceSecs(2);
    EXPECT_EQ(model.automation()->monitoredRows().first().fid, "6");
    EXPECT_EQ(model.automation()->monitoredRows()[1].fid, "1");
    // So is a change of the table.
    model.health()->setConfigRows({row("Zeta", "1")});
    EXPECT_EQ(model.automation()->monitoredRows().size(), 1);
}

TEST_F(AutoTree, GoneLabelsSinceTheLastRun) {
    Model model;
    const auto ev = [](const QString& type, const QString& a = {}, const QString& b = {}) {
        // All events share one stamp, so what counts as before or after a run is decided by the
        // place in the list.
        return HistoryEvent("2026-03-10 08:00", type, a, b);
    };
    const struct {
        const char* what;
        QList<HistoryEvent> events;
        QSet<QString> gone;
    } cases[] = {
        {"none", {}, {}},
        {"two gone",
         {ev("warn", "folder-gone", "A"), ev("warn", "folder-gone", "B/C")},
         {"A", "B/C"}},
        {"an apply clears", {ev("warn", "folder-gone", "A"), ev("apply", "3")}, {}},
        {"an automatic run clears",
         {ev("warn", "folder-gone", "A"), ev("auto", "0"), ev("warn", "folder-gone", "B")},
         {"B"}},
        {"other warnings and events do not count",
         {ev("warn", "row-error", "A"), ev("scan", "5"), ev("warn", "folder-gone", "D")},
         {"D"}},
    };
    // Both kinds of run clear the labels gone before them. With A gone, then an automatic run,
    // then B gone, only B is left.
    for (const auto& c : cases) {
        model.health()->setEvents(c.events);
        EXPECT_EQ(model.automation()->goneLabels(), c.gone) << c.what;
    }
}

TEST_F(AutoTree, SwitchingAndRemovingRows) {
    // Three rows named Inbox share the folder id 5: two of kind D in different accounts and one of
    // kind Y. This tells apart which fields each operation compares.
    Config::write({row("Inbox", "5", "Lucru"), row("Inbox", "5", "Alt"),
                   row("Inbox", "5", "Alt", "Y"), row("Arhiva", "6", "Alt", "F")});
    Model model;
    model.automation()->setMonitored(row("Other", "5", "Alt"),
                                     false); // kind and folder id match the first row
    QList<ConfigRow> rows = Config::read();
    EXPECT_FALSE(rows[0].enabled);
    // The second row matches by kind and folder id as well, but only the first match is switched.
    EXPECT_TRUE(rows[1].enabled);
    // The model's rows follow the saved table without a separate refresh.
    EXPECT_EQ(model.health()->configRows(), rows);

    const QByteArray before = testing_support::readFile(Paths::config());
    model.automation()->setMonitored(row("Inbox", "99"), true);
    // No row has this folder id, so the file stays the same byte for byte; the same holds for
    // removing an unknown label.
    EXPECT_EQ(testing_support::readFile(Paths::config()), before);
    model.automation()->removeMonitored("Nowhere");
    EXPECT_EQ(testing_support::readFile(Paths::config()), before);

    // Removal goes by label alone, so it takes all three Inbox rows, whatever their account or
    // kind.
    model.automation()->removeMonitored("Inbox");
    rows = Config::read();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].label, "Arhiva");
    EXPECT_EQ(model.health()->configRows(), rows);
}

} // namespace
