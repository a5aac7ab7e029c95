// What the pick stage shows of the free-space controller's state: which progress block, with
// which label, bar and note; the ready line; and the summary's accounts, trees and lone rows.
#include "model/Model.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "ui/freespace/FreePickState.h"
#include "ui/freespace/FreeTree.h"
#include "ui/freespace/FreeTreeState.h"

#include <gtest/gtest.h>

namespace {

// Feeds the free-space controller made-up facts and checks what the pick stage makes of them, with
// no export or mail client involved. The helpers here build candidates and plans, which tests hand
// over with setSummary(). From the same model, FreePickState derives the progress blocks, notes
// and ready line, and FreeTreeState derives the grouped tree and the lone account rows. Both
// follow later changes to the controller, so a test can set a fact and read the result at once.
Cleanup::Candidate pickCandidate(const QString& acc, const QString& folder, int i) {
    Cleanup::Candidate c;
    c.meta.path = QStringLiteral("%1/%2.eml").arg(acc).arg(i);
    c.meta.outlookID = QString::number(i);
    c.meta.account = acc;
    c.meta.folder = folder;
    c.bytes = 1000 + i;
    return c;
}

// A count of 0 gives a plan with nothing eligible, which is not the same as having no summary: the
// first means the checks found nothing, the second that there is no result to show.
Cleanup::Plan pickPlan(int n, const QString& acc = "Work") {
    Cleanup::Plan p;
    for (int i = 0; i < n; ++i)
        p.eligible.append(pickCandidate(acc, "Inbox", i));
    return p;
}

class PickStateTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model_ = std::make_unique<Model>();
        // Deleting is switched on directly, without the consent question.
        c().setEnabled(true);
        pick_.setModel(model_.get());
        tree_.setModel(model_.get());
    }
    CleanupModel& c() { return *model_->cleanup(); }
    // The rows of the groups list as "kind name".
    QStringList groupRows() {
        // The kind sits in the role after Qt::UserRole and the name in the one after that. Only
        // visible rows are in the model, so a collapsed folder's children are missing from the
        // result.
        QStringList out;
        QAbstractItemModel& m = *tree_.groups();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, 0), Qt::UserRole + 1).toString() + u' ' +
                       m.data(m.index(r, 0), Qt::UserRole + 2).toString();
        return out;
    }
    // Gives the rows as "account · reason". This list starts its roles at Qt::UserRole itself, one
    // earlier than the groups list.
    QStringList loneRows() {
        QStringList out;
        QAbstractItemModel& m = *tree_.lone();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, 0), Qt::UserRole).toString() + " · " +
                       m.data(m.index(r, 0), Qt::UserRole + 1).toString();
        return out;
    }

    std::unique_ptr<Model> model_;
    FreePickState pick_;
    FreeTreeState tree_;
};

TEST_F(PickStateTest, OneProgressBlockAtATimeWithItsLabelBarAndNote) {
    struct Case {
        const char* what;
        QString facts; // what the controller publishes, by word
        QString shown; // the blocks the pick stage shows
    };
    // In the second case all three kinds of progress are set, yet only the check block may show,
    // with its 42 in both label and bar. The first case has no percentage, so it has neither bar
    // nor number, while pct=0 in the sixth still gives "0%" and a bar at 0.
    const Case cases[]{
        {"check 1 starts", "summaryBusy", "check [Check 1 of 2 · Reading your exports…] read"},
        {"check 1 counts; the other blocks wait behind it", "summaryBusy pct=42 presence=5 waiting",
         "check [Check 1 of 2 · Reading your exports… 42%] bar=42 read"},
        {"check 2 after check 1", "summary presence=7",
         "check2 [Check 2 of 2 · Comparing with Outlook… 7%]"},
        {"waiting for the mail client", "summary waiting", "waiting"},
        {"the preparation reads the exports", "summary busy pct=12",
         "check [Check 1 of 2 · Reading your exports… 12%] bar=12 read"},
        {"the preparation compares with the mail client", "summary busy pct=0 outlook",
         "check [Check 2 of 2 · Comparing with Outlook… 0%] bar=0 outlook"},
        {"a busy job without a percentage is no check", "summary busy", ""},
    };
    for (const Case& k : cases) {
        // Facts are matched as whole words, so "summaryBusy" does not also count as "summary".
        const QStringList words = k.facts.split(u' ');
        // Looks for the name followed by an equals sign: "pct=42" gives 42 for "pct". A missing
        // word gives nullopt, which the controller must keep apart from 0.
        const auto number = [&](const QString& name) -> std::optional<int> {
            for (const QString& w : words)
                if (w.startsWith(name + u'=')) return w.section(u'=', 1).toInt();
            return std::nullopt;
        };
        // Every fact is set in every round, also to off or empty, so nothing carries over from the
        // case before.
        c().setSummaryBusy(words.contains("summaryBusy"));
        c().setSummary(words.contains("summary") ? std::optional(pickPlan(1)) : std::nullopt);
        c().setBusy(words.contains("busy"));
        c().setCheckPct(number("pct"));
        c().setCheckOutlook(words.contains("outlook"));
        c().setPresencePct(number("presence"));
        c().setWaitingOutlook(words.contains("waiting"));
        QStringList shown;
        if (pick_.checking()) {
            shown << "check [" + pick_.checkLabel() + "]";
            // A negative value means there is no percentage, hence no bar.
            if (pick_.checkPct() >= 0) shown << "bar=" + QString::number(pick_.checkPct());
            // The note tells the two checks apart by its opening words; any other note is counted
            // as the one for reading exports.
            shown << (pick_.checkNote().startsWith("Messages you already deleted") ? "outlook"
                                                                                   : "read");
        }
        if (pick_.presence()) shown << "check2 [" + pick_.presenceLabel() + "]";
        if (pick_.waiting()) shown << "waiting";
        EXPECT_EQ(shown.join(u' '), k.shown) << k.what;
        // Several cases do have a summary with an eligible message, so it is the running work that
        // must hold the ready line back.
        EXPECT_FALSE(pick_.ready()) << k.what;
    }
}

TEST_F(PickStateTest, TheReadyLineNeedsAnEligibleMessageAndNothingRunning) {
    // An empty plan passes the controller's own readiness test, but the line also needs something
    // to remove.
    c().setSummary(pickPlan(0));
    EXPECT_TRUE(c().readyToChoose());
    EXPECT_FALSE(pick_.ready());
    c().setSummary(pickPlan(2));
    EXPECT_TRUE(pick_.ready());
    // Zero percent already counts as running; only an absent value means that no comparison is
    // under way.
    c().setPresencePct(0);
    EXPECT_FALSE(pick_.ready());
}

TEST_F(PickStateTest, TheKeepNoteTheOlderAndReadOnlyExportsAndTheOptInsFollowTheirSources) {
    EXPECT_EQ(pick_.keepNote(), "Kept in Outlook: unread messages, flagged messages, messages "
                                "from the last 30 days. You can change this in the next step.");
    // Protects neither unread nor flagged messages and sets the recent days to 0, so the note must
    // switch to its other wording.
    c().setFilters({false, false, 0});
    EXPECT_EQ(pick_.keepNote(), "Nothing is protected by these settings: every verified message "
                                "can be moved. You can change this in the next step.");
    EXPECT_EQ(pick_.legacyLine(), "");
    c().setLegacyCount(2);
    EXPECT_EQ(pick_.legacyLine(), "2 of your exports were made by an older Dovane and cannot be "
                                  "used to free space. Export again to enable it.");
    EXPECT_EQ(pick_.readOnlyLine(), "");
    c().setReadOnlyRoots({"/x/Dovane-Export_1/", "/y/Dovane-Export_2/"});
    EXPECT_EQ(pick_.readOnlyLine(),
              "Dovane cannot write to /x/Dovane-Export_1/, /y/Dovane-Export_2/ (the folder may be "
              "read-only), so it cannot record a removal there: nothing from that export is "
              "offered. Messages restored from it may still count there as removed.");
    // The opt-ins depend on the mode alone here: hidden in standard, shown in advanced.
    model_->setMode(AppMode::standard);
    EXPECT_FALSE(pick_.optIns());
    model_->setMode(AppMode::advanced);
    EXPECT_TRUE(pick_.optIns());
    EXPECT_TRUE(pick_.noExports());
    c().setExports({{"/x/Dovane-Export_1/", "one"}});
    EXPECT_FALSE(pick_.noExports());
}

TEST_F(PickStateTest, TwelveTreeRowsFitAndThirteenScroll) {
    Cleanup::Plan p;
    // One message in each of F00 to F11 makes twelve different folders under a single account.
    for (int i = 0; i < 12; ++i)
        p.eligible.append(
            pickCandidate("Work", QStringLiteral("F%1").arg(i, 2, 10, QChar('0')), i));
    c().setSummary(p);
    EXPECT_FALSE(tree_.scrolls());
    EXPECT_EQ(tree_.groups()->rowCount(), 13); // the account line and 12 folders
    // Adds a thirteenth folder, under a second account, which tips the tree into scrolling.
    p.eligible.append(pickCandidate("Home", "Inbox", 99));
    c().setSummary(p);
    EXPECT_TRUE(tree_.scrolls());
}

TEST_F(PickStateTest, AccountsWithoutMessagesSayWhetherTheyWereExported) {
    // Four known accounts, of which the last export below covers only Home and Work. Those two
    // therefore read "Nothing to remove" and the others "No export executed". The local account is
    // listed under a translated name.
    model_->scan()->setAccountTypes(
        {{"Work", "imap"}, {"Home", "pop"}, {"Pe acest Mac", "local"}, {"Club", "imap"}});
    ExportInfo last;
    last.at = "2026-03-10 09:15";
    last.root = "/x/Dovane-Export_1/";
    last.accounts = {"Home", "Work"};
    model_->exports()->setLastExport(last);
    c().setSummary(pickPlan(0));
    EXPECT_EQ(loneRows(),
              (QStringList{"Club · No export executed", "Home · Nothing to remove",
                           "On this Mac · No export executed", "Work · Nothing to remove"}));
    // The plan is empty, but there are accounts to explain, so the general line saying nothing can
    // be removed stays away.
    EXPECT_FALSE(tree_.planNone());
    // With messages of its own, Work moves from the lone rows to the tree and must not be listed
    // twice.
    c().setSummary(pickPlan(3, "Work"));
    EXPECT_EQ(groupRows(), (QStringList{"account Work", "folder Inbox"}));
    EXPECT_EQ(loneRows(), (QStringList{"Club · No export executed", "Home · Nothing to remove",
                                       "On this Mac · No export executed"}));
    EXPECT_TRUE(tree_.anyAccount());
}

TEST_F(PickStateTest, NothingAtAllSaysNoMessagesCanBeRemoved) {
    // Before a summary exists there is no verdict yet, so the line must not show.
    EXPECT_FALSE(tree_.planNone());
    c().setSummary(pickPlan(0));
    EXPECT_TRUE(tree_.planNone());
    EXPECT_FALSE(tree_.anyAccount());
}

TEST_F(PickStateTest, TheProModeGroupsOnlyThePickedFolder) {
    Cleanup::Plan p = pickPlan(2);
    p.eligible.append(pickCandidate("Work", "Sent", 7));
    c().setSummary(p);
    EXPECT_EQ(groupRows(), (QStringList{"account Work", "folder Inbox", "folder Sent"}));
    // The picked folder is stored but has no effect until the mode is pro, so the tree still lists
    // both folders.
    c().setProFolder(CleanupModel::ProFolderSel{"Work", "Sent"});
    EXPECT_EQ(groupRows(), (QStringList{"account Work", "folder Inbox", "folder Sent"}));
    model_->setMode(AppMode::pro);
    EXPECT_EQ(groupRows(), (QStringList{"account Work", "folder Sent"}));
}

TEST_F(PickStateTest, AToggledRowKeepsItsStateWhileTheSummaryChanges) {
    Cleanup::Plan p;
    // No message lies in Projects itself, yet it gets a row as the parent of 2021. It starts
    // collapsed, while Inbox starts open.
    p.eligible = {pickCandidate("Work", "Inbox/Projects/2021", 1),
                  pickCandidate("Work", "Inbox", 2)};
    c().setSummary(p);
    EXPECT_EQ(groupRows(), (QStringList{"account Work", "folder Inbox", "folder Projects"}));
    // The row is identified by account and full folder path, not by the name shown, so its state
    // can outlast a rebuild of the list.
    const QString projects = FreeTree::rowId("Work", "Inbox/Projects");
    tree_.toggle(projects);
    EXPECT_EQ(groupRows(),
              (QStringList{"account Work", "folder Inbox", "folder Projects", "folder 2021"}));
    // This plan has only Inbox, so the Projects row disappears. When the first plan returns, the
    // row must still be open, giving four rows again; one more toggle closes it and leaves three.
    c().setSummary(pickPlan(1));
    c().setSummary(p);
    EXPECT_EQ(groupRows().size(), 4);
    tree_.toggle(projects);
    EXPECT_EQ(groupRows().size(), 3);
}

} // namespace
