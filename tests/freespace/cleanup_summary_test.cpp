// The summary per account and folder, the pro panels' picks over it, the messages a keep rule
// holds back, and the sentence that names the keep rules.
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

namespace {

using FreeFolder = CleanupModel::FreeFolder;
using FreeGroup = CleanupModel::FreeGroup;
using Reason = Cleanup::Reason;

// Checks how a plan's eligible messages are grouped by account and folder, how folder and year
// picks narrow them, and which exclusions count as kept. Each candidate gets a fresh number for
// its path and id, so no two are the same message even when account, folder and date agree. The
// fixture sets one plan straight into the model, and the tests read groups and picks from it
// without an engine or an export. The order of that plan matters, because accounts are listed as
// they are first met.
Cleanup::Candidate candidate(const QString& account, const QString& folder, qint64 bytes,
                             const QString& received = "2020-05-01 10:00:00") {
    static int next = 0;
    Cleanup::Candidate c;
    c.meta.path = QString("m%1.eml").arg(++next);
    c.meta.outlookID = QString::number(next);
    c.meta.account = account;
    c.meta.folder = folder;
    c.meta.received = received;
    c.bytes = bytes;
    return c;
}

class Summary : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        Cleanup::Plan plan;
        // Work is met first, then Home, then Late. Changing the order or the sizes here changes
        // the groups expected below.
        plan.eligible = {
            candidate("Work", "Inbox", 10),
            candidate("Work", "B", 30),
            candidate("Home", "", 5, "2021-02-02 09:00:00"),
            candidate("Work", "A", 30),
            candidate("Work", "Inbox", 15, "2021-03-03 09:00:00"),
            candidate("Late", "Inbox", 1000), // a large account met last is listed last
            candidate("Home", "Inbox", 7),
        };
        // Four of these six are held back by a keep rule: two unread, one flagged, one too recent.
        // The other two, not in Outlook and changed hash, are no keep rule's doing.
        plan.excluded = {{"u.eml", Reason::unread},      {"f.eml", Reason::flagged},
                         {"r.eml", Reason::tooRecent},   {"g.eml", Reason::notInOutlook},
                         {"h.eml", Reason::hashChanged}, {"v.eml", Reason::unread}};
        model.setSummary(plan);
    }
    CleanupModel model;
};

TEST_F(Summary, AccountsInOrderOfFirstMessageAndFoldersLargestFirstThenByName) {
    const QList<FreeGroup> groups = model.summaryGroups();
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].acc, "Work");
    // A and B tie at 30 bytes, so the name decides although B comes first in the plan. Inbox adds
    // up to 10 + 15 = 25 and goes last despite having more messages.
    EXPECT_EQ(groups[0].folders,
              (QList<FreeFolder>{{"A", "A", 1, 30}, {"B", "B", 1, 30}, {"Inbox", "Inbox", 2, 25}}));
    EXPECT_EQ(groups[0].n(), 4);
    EXPECT_EQ(groups[0].bytes(), 85);
    EXPECT_EQ(groups[1].acc, "Home");
    // An empty folder name stays empty as the key, and only the shown label is replaced.
    EXPECT_EQ(groups[1].folders,
              (QList<FreeFolder>{{"Inbox", "Inbox", 1, 7}, {"", AT("cl.nofolder"), 1, 5}}));
    EXPECT_EQ(AT("cl.nofolder"), "(no folder)");
    EXPECT_EQ(groups[2].acc, "Late");
}

TEST_F(Summary, ProPicksNarrowTheEligibleMessages) {
    const auto paths = [](const QList<Cleanup::Candidate>& list) {
        QStringList out;
        for (const Cleanup::Candidate& c : list)
            out.append(c.meta.account + "/" + c.meta.folder + "/" + c.meta.received.left(4));
        return out;
    };
    EXPECT_EQ(model.proEligible().size(), 7); // no pick
    model.setProFolder(CleanupModel::ProFolderSel{"Work", "Inbox"});
    EXPECT_EQ(paths(model.proEligible()), (QStringList{"Work/Inbox/2020", "Work/Inbox/2021"}));
    model.setProYear(2021);
    EXPECT_EQ(paths(model.proEligible()), QStringList{"Work/Inbox/2021"});
    // The first flag leaves the folder pick out but keeps the year, so Home's message of 2021
    // appears too.
    EXPECT_EQ(paths(model.proEligible(true)), (QStringList{"Home//2021", "Work/Inbox/2021"}));
    // The second flag leaves the year out and keeps the folder.
    EXPECT_EQ(paths(model.proEligible(false, true)),
              (QStringList{"Work/Inbox/2020", "Work/Inbox/2021"}));
    const QList<FreeGroup> one = model.proGroups();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].folders, (QList<FreeFolder>{{"Inbox", "Inbox", 1, 15}}));

    // Home now precedes Work, since its message of 2021 stands earlier in the plan than Work's:
    // account order follows the narrowed list.
    model.setProFolder(std::nullopt); // a year alone: that year in every account
    const QList<FreeGroup> year = model.proGroups();
    ASSERT_EQ(year.size(), 2);
    EXPECT_EQ(year[0].acc, "Home");
    EXPECT_EQ(year[1].acc, "Work");

    model.setProFolder(CleanupModel::ProFolderSel{"Home", "Inbox"}); // not Work's Inbox
    model.setProYear(std::nullopt);
    EXPECT_EQ(paths(model.proEligible()), QStringList{"Home/Inbox/2020"});
}

TEST_F(Summary, OnlyKeepRulesCountAsKept) {
    EXPECT_EQ(model.summaryKeptCount(), 4);
}

TEST_F(Summary, NoSummaryGivesNothing) {
    model.setSummary(std::nullopt);
    // A pick is set as well, to show that it yields nothing without a summary to narrow.
    model.setProYear(2020);
    EXPECT_TRUE(model.summaryGroups().isEmpty());
    EXPECT_TRUE(model.proGroups().isEmpty());
    EXPECT_TRUE(model.proEligible(true, true).isEmpty());
    EXPECT_EQ(model.summaryKeptCount(), 0);
}

TEST(KeptNote, NamesTheKeepRulesInOrder) {
    // Filters are given as unread, flagged, days. Zero or negative days name no age rule, so 0 and
    // -1 with both flags off give the same sentence.
    const struct {
        Cleanup::Filters filters;
        const char* note;
    } cases[] = {
        {{true, true, 30},
         "Kept in Outlook: unread messages, flagged messages, messages from the last 30 days."},
        {{false, false, 7}, "Kept in Outlook: messages from the last 7 days."},
        {{false, true, 0}, "Kept in Outlook: flagged messages."},
        {{false, false, 0},
         "Nothing is protected by these settings: every verified message can be moved."},
        {{false, false, -1},
         "Nothing is protected by these settings: every verified message can be moved."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupModel::keptNote(c.filters), c.note) << c.note;
}

} // namespace
