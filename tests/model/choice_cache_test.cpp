// The scan result's derived values: each is recomputed only after a change of its own inputs,
// published with its own signal when its value changed, and the listed rows change in place.
#include "model/ChoiceCache.h"
#include "tests/model/ChoiceTree.h"
#include "tests/model/StatusFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>
#include <limits>

namespace {

using namespace choice_tree;

// Checks the values derived from a folder scan in two ways: direct reads, which are correct right
// after a change, and published values with their signals and list models, which follow when the
// event loop runs. Tests of the published side therefore call published() between a change and its
// check. Caching is observed from outside by comparing the buffers of returned lists. The fixture
// starts with the Work account open on a tree of two accounts, Work with seven folders and Home
// with one.
class ChoiceCacheTest : public StatusTest {
protected:
    // The first publication is flushed here, so that a test's signal spies do not count changes
    // made by the setup.
    void SetUp() override {
        StatusTest::SetUp();
        model.labeling()->buildPlan(tree(), fixedProjects());
        model.labeling()->setReadyAcc("Work");
        published();
    }

    // Lets the coalesced publication of the last changes run.
    static void published() { QCoreApplication::processEvents(); }

    // Keys of the rows as published, in order. Before published() has run they can lag behind
    // readyRows().
    QStringList listedIds() const {
        QStringList out;
        for (const KeyedListModel::Row& row : model.labeling()->choice()->rowsModel()->rows())
            out << row.key;
        return out;
    }
    // Looks up the role number by its name. An unknown name gives 0, which is Qt::DisplayRole, so
    // a misspelt role shows up as a wrong value and not as an error.
    QVariant listed(int row, const QByteArray& role) const {
        KeyedListModel* rows = model.labeling()->choice()->rowsModel();
        return rows->data(rows->index(row), rows->roleNames().key(role));
    }

    Model model;
};

// Tells a recomputed list from a kept one by its address. Qt lists share their buffer when copied,
// so an unchanged cache returns the same constData(), while a recomputed list has a new buffer
// even if its contents are equal.
TEST_F(ChoiceCacheTest, EachInputRecomputesOnlyWhatDependsOnIt) {
    struct Case {
        const char* what;
        std::function<void(Model&)> change;
        bool rows;    // readyRows("Work") computed anew
        bool matches; // proMatches computed anew
    };
    // Hiding and collapsing shape the rows but not the search, which looks through the whole tree.
    // Closing the account does the reverse: readyRows() is given its account by name, while the
    // search follows the open one. A copy of the current plan counts as no change because plans
    // are compared by value.
    const Case cases[] = {
        {"a label chosen", [](Model& m) { m.labeling()->pickLabel("3", "Acme Ltd"); }, true, true},
        {"a new plan", [](Model& m) { m.labeling()->buildPlan(tree(), {}); }, true, true},
        {"labeled folders hidden", [](Model& m) { m.labeling()->setHideLabeled(true); }, true,
         false},
        {"a folder collapsed", [](Model& m) { m.labeling()->toggleCollapse("1"); }, true, false},
        {"the account closed", [](Model& m) { m.labeling()->setReadyAcc(""); }, false, true},
        {"the search text", [](Model& m) { m.labeling()->setProQuery("in"); }, false, true},
        {"the pro selection", [](Model& m) { m.labeling()->setProSelected("2"); }, false, false},
        {"an equal plan", [](Model& m) { m.labeling()->setPlan(LabelPlan(m.labeling()->plan())); },
         false, false},
        {"the same hide switch", [](Model& m) { m.labeling()->setHideLabeled(false); }, false,
         false},
        {"the label menu", [](Model& m) { m.labeling()->openMenu("2"); }, false, false},
        {"a typed draft", [](Model& m) { m.labeling()->setDraftLabel("x"); }, false, false},
        {"the drawer", [](Model& m) { m.labeling()->toggleDrawer("6"); }, false, false},
        {"the working mode", [](Model& m) { m.setMode(AppMode::pro); }, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh plan. "The same hide switch" depends on this: an earlier
        // case turned hiding on, and setting it to false is no change only if the new plan has
        // turned it off again.
        model.labeling()->buildPlan(tree(), fixedProjects());
        model.labeling()->setReadyAcc("Work");
        model.labeling()->setProQuery("o");
        // These copies keep the old buffers alive during the change. Without them a new list could
        // be given the freed address and look as if it had been kept.
        const QList<LNode> rows = model.labeling()->readyRows("Work");
        const QList<LNode> found = model.labeling()->proMatches();
        ASSERT_FALSE(rows.isEmpty());
        ASSERT_FALSE(found.isEmpty());
        // Kept: the next read hands out the same list.
        ASSERT_EQ(model.labeling()->readyRows("Work").constData(), rows.constData());
        ASSERT_EQ(model.labeling()->proMatches().constData(), found.constData());
        c.change(model);
        EXPECT_EQ(model.labeling()->readyRows("Work").constData() != rows.constData(), c.rows)
            << c.what;
        EXPECT_EQ(model.labeling()->proMatches().constData() != found.constData(), c.matches)
            << c.what;
    }
}

// No event processing takes place in this test: direct reads must be right without waiting for the
// publication.
TEST_F(ChoiceCacheTest, ReadsFollowEveryChangeAtOnce) {
    model.labeling()->toggleCollapse("2");
    // Folder 2 starts collapsed, so this toggle opens it and its child 3 appears right after it.
    EXPECT_EQ(ids(model.labeling()->readyRows("Work")),
              QStringList({"1", "2", "3", "6", "7", "4", "5"}));
    model.labeling()->setHideLabeled(true);
    EXPECT_EQ(ids(model.labeling()->readyRows("Work")), QStringList({"1", "2", "3", "6", "7"}));
    // Two rows vanished, 4 and 5, yet one counts as labeled: the folder with a fixed label is
    // hidden too but is not part of this count.
    EXPECT_EQ(model.labeling()->labeledFolderCount(), 1);
    model.labeling()->setReadyAcc("");
    // With no account open, the seven folders of Work and the one of Home are counted together.
    EXPECT_EQ(model.labeling()->readyFolderCount(), 8);
    model.labeling()->setProQuery("INBOX");
    // The search ignores case, and with no account open it finds the Inbox of both accounts.
    EXPECT_EQ(ids(model.labeling()->proMatches()),
              QStringList({"1", "8"})); // equal paths: scan order
    model.labeling()->setReadyAcc("Work");
    EXPECT_EQ(ids(model.labeling()->proMatches()), QStringList{"1"});
    // Counted over both accounts even while Work is open: eight folders less the one already
    // labeled. Choosing an empty label for folder 7 then takes it out, leaving six.
    EXPECT_EQ(model.labeling()->foldersToLabel(), 7);
    model.labeling()->pickLabel("7", "");
    EXPECT_EQ(model.labeling()->foldersToLabel(), 6);
    EXPECT_EQ(model.labeling()->labelCountText(), "2 new labels");
}

// Checks for each change exactly which signals fire, and that each fires once. The cases build on
// one another and their order matters: "the same account again" is no change only because the case
// before it has already closed the account.
TEST_F(ChoiceCacheTest, PublishedValuesSignalOnlyWhenTheyChange) {
    ChoiceCache* cache = model.labeling()->choice();
    EXPECT_EQ(cache->readyAccounts(), QStringList({"Work", "Home"}));
    EXPECT_EQ(cache->readyFolderCount(), 7);
    EXPECT_EQ(cache->accTotals().value("Home").toMap().value("messages").toLongLong(), 20);
    using Signal = void (ChoiceCache::*)();
    // All these signals take no arguments, so one member pointer type fits them and the spies can
    // be made in a loop.
    const std::pair<const char*, Signal> notifiers[] = {
        {"accounts", &ChoiceCache::readyAccountsChanged},
        {"labeled", &ChoiceCache::labeledFolderCountChanged},
        {"folders", &ChoiceCache::readyFolderCountChanged},
        {"messages", &ChoiceCache::readyMessageTotalChanged},
        {"totals", &ChoiceCache::accTotalsChanged},
        {"toLabel", &ChoiceCache::foldersToLabelChanged},
        {"pending", &ChoiceCache::pendingMessagesChanged},
        {"newLabels", &ChoiceCache::newLabelCountChanged},
        {"labelText", &ChoiceCache::labelCountTextChanged},
        {"proNode", &ChoiceCache::proNodeChanged},
    };
    struct Case {
        const char* what;
        std::function<void(Model&)> change;
        QStringList signalled;
    };
    const Case cases[] = {
        {"the label menu and the drawer",
         [](Model& m) {
             m.labeling()->openMenu("2");
             m.labeling()->toggleDrawer("2");
         },
         {}},
        {"all accounts in scope",
         [](Model& m) { m.labeling()->setReadyAcc(""); },
         {"folders", "messages", "proNode"}},
        {"the same account again", [](Model& m) { m.labeling()->setReadyAcc(""); }, {}},
        {"one folder without a label",
         [](Model& m) { m.labeling()->pickLabel("7", ""); },
         {"toLabel", "newLabels", "labelText"}},
        {"a selection", [](Model& m) { m.labeling()->setProSelected("3"); }, {"proNode"}},
        {"a second label on messages",
         [](Model& m) { m.labeling()->pickLabel("2", "Clients"); },
         {"newLabels", "labelText", "proNode"}}, // the selected Acme inherits it
        {"a new scan of one account",
         [](Model& m) { m.labeling()->buildPlan({T("1", "0", "Inbox", 3)}, {}); },
         {"accounts", "folders", "messages", "totals", "toLabel", "pending", "labelText",
          "newLabels", "proNode", "labeled"}},
    };
    for (const Case& c : cases) {
        // A QSignalSpy can be neither copied nor moved, so the vector holds pointers. New spies
        // for each case start at zero, after the previous case has been published.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const auto& [name, signal] : notifiers)
            spies.push_back(std::make_unique<QSignalSpy>(cache, signal));
        c.change(model);
        published();
        QStringList got;
        for (size_t i = 0; i < spies.size(); ++i)
            if (!spies[i]->isEmpty()) {
                // Several setter calls in one case must still end in a single signal per value.
                EXPECT_EQ(spies[i]->size(), 1) << c.what << " " << notifiers[i].first;
                got << notifiers[i].first;
            }
        // Both lists are sorted because the order in which signals fire is not part of the
        // contract.
        QStringList want = c.signalled;
        want.sort();
        got.sort();
        EXPECT_EQ(got, want) << c.what;
    }
    EXPECT_EQ(cache->readyAccounts(), QStringList{"Work"});
    EXPECT_EQ(cache->readyFolderCount(), 1);
    EXPECT_EQ(cache->labelCountText(), "1 new label");
    // The selected folder 3 is gone from the new scan, so the node falls back to the one folder
    // that is left.
    EXPECT_EQ(cache->proNode().value("id"), "1");
}

// Rows must be inserted, removed and updated one range at a time and never by a reset, which would
// make a view lose its scroll position and selection. The model tester aborts the test if the
// model breaks the rules of Qt's item models on the way.
TEST_F(ChoiceCacheTest, TheListedRowsChangeInPlace) {
    KeyedListModel* rows = model.labeling()->choice()->rowsModel();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(listedIds(), QStringList({"1", "2", "6", "7", "4", "5"}));
    EXPECT_EQ(listed(1, "collapsed"), true);
    // Row 1 is folder 2, Clients. It has no label of its own and shows the one of its parent
    // Inbox, hence the "inherited" pill.
    EXPECT_EQ(listed(1, "label"), "Inbox");
    EXPECT_EQ(listed(1, "pill"), "inherited");
    EXPECT_EQ(listed(4, "fixed"), "Fixed");

    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
    // First and last row of an insertion or removal. Argument 0 of these signals is the parent
    // index, so the rows are arguments 1 and 2.
    const auto span = [](const QSignalSpy& spy, int i) {
        return std::pair(spy[i][1].toInt(), spy[i][2].toInt());
    };
    // dataChanged carries two model indexes, top left and bottom right, so the range is read from
    // their rows.
    const auto changedRows = [&](int i) {
        return std::pair(changed[i][0].toModelIndex().row(), changed[i][1].toModelIndex().row());
    };

    model.labeling()->toggleCollapse("2"); // Acme appears below Clients
    published();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(span(inserted, 0), std::pair(2, 2));
    ASSERT_EQ(changed.size(), 1); // Clients' collapsed flag
    EXPECT_EQ(changedRows(0), std::pair(1, 1));

    model.labeling()->pickLabel("2", "Customers"); // Clients and Acme, not their neighbours
    published();
    ASSERT_EQ(changed.size(), 2);
    // Acme inherits the new label, so rows 1 and 2 change together and are reported as one range.
    EXPECT_EQ(changedRows(1), std::pair(1, 2));
    EXPECT_EQ(listed(2, "label"), "Customers");
    EXPECT_EQ(listed(1, "pill"), "explicit");

    model.labeling()->toggleCollapse("1");  // Inbox hides its two subfolders
    model.labeling()->setHideLabeled(true); // and the fixed Projects goes with Old: one publication
    published();
    ASSERT_EQ(removed.size(), 2);
    // The list was 1, 2, 3, 6, 7, 4, 5. Rows 5 and 6 (folders 4 and 5) go first, then rows 1 and 2
    // (folders 2 and 3). Removing from the bottom up keeps the numbers of the upper rows valid.
    EXPECT_EQ(span(removed, 0), std::pair(5, 6));
    EXPECT_EQ(span(removed, 1), std::pair(1, 2));
    EXPECT_EQ(listedIds(), QStringList({"1", "6", "7"}));

    model.labeling()->toggleAccount("Home");
    published();
    EXPECT_EQ(listedIds(), QStringList{"8"});
    // Even when the other account's list replaces every row, it is done by removing and inserting.
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(rows->count(), 1);
}

// Adding two counts at the 64-bit limit would overflow, which is undefined for signed integers in
// C++ and often shows as a negative total. The sums have to stop at the limit, in the grand total,
// in the pending count and per account.
TEST_F(ChoiceCacheTest, SumsOfHugeCountsStayAtTheLimit) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    model.labeling()->buildPlan(
        {T("1", "0", "Inbox", max, 1), T("2", "1", "Work", max), T("3", "0", "Old", 4)}, {});
    published();
    ChoiceCache* cache = model.labeling()->choice();
    EXPECT_EQ(cache->readyMessageTotal(), max);
    EXPECT_EQ(cache->pendingMessages(), max);
    EXPECT_EQ(cache->accTotals().value("Work").toMap().value("messages").toLongLong(), max);
}

// The result list is capped at 200 rows, ignores case and diacritics, and is empty for a query of
// blanks.
TEST_F(ChoiceCacheTest, TheSearchResultIsAListModel) {
    LabelPlan::Rows scan{T("1", "0", "Arhivă"), T("2", "0", "Other")};
    // 250 folders below Other, more than the cap allows. Ids start at 100 to stay clear of the two
    // parents.
    for (int i = 0; i < 250; ++i)
        scan.append(T(QString::number(100 + i), "2", QString("Box %1").arg(i)));
    model.labeling()->buildPlan(scan, {});
    KeyedListModel* found = model.labeling()->choice()->matchesModel();
    QAbstractItemModelTester tester(found, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy count(found, &KeyedListModel::countChanged);
    model.labeling()->setProQuery("box");
    published();
    EXPECT_EQ(found->count(), 200);
    // The 200 rows arrive as one change of the count, not as one signal per row.
    EXPECT_EQ(count.size(), 1);
    const int path = found->roleNames().key("path");
    EXPECT_EQ(found->data(found->index(0), path), "Other/Box 0");
    // Typed without the diacritic, the query still finds "Arhivă", and the stored spelling is what
    // is shown.
    model.labeling()->setProQuery("arhiva");
    published();
    EXPECT_EQ(found->count(), 1);
    EXPECT_EQ(found->data(found->index(0), path), "Arhivă");
    model.labeling()->setProQuery(" ");
    published();
    EXPECT_EQ(found->count(), 0);
}

} // namespace
