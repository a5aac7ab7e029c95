// The decisions of the scan result's pieces, read headless from a real model and its plan: the
// pill's text and colour roles, the label menu's choices and notes, the apply texts, a folder's
// facts and the latest runs of a folder.
#include "foundation/Paths.h"
#include "model/Model.h"
#include "tests/support/TestHome.h"
#include "ui/labeling/ApplyState.h"
#include "ui/labeling/FolderFacts.h"
#include "ui/labeling/LabelMenuState.h"
#include "ui/labeling/PillLook.h"
#include "ui/labeling/RunsListState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// Reads the decisions behind the scan result's pieces without opening a window. PillLook and the
// year line are checked through static functions on plain values. The other tests share
// LabelingReaders, whose model holds a small folder tree with its default labels: they pick labels
// through the model and read what LabelMenuState, ApplyState and FolderFacts make of it. The apply
// texts are read only after the event loop has run, because the choice's values are published
// there. The run list is checked against a runs file that the tests write themselves.
struct CutCase {
    QString text;
    QString shown;
};

class PillCut : public ::testing::TestWithParam<CutCase> {};

// Text of up to 26 characters stays whole. Longer text keeps 25 and gets an ellipsis, so the
// result is again 26 characters wide.
TEST_P(PillCut, KeepsAtMostTwentySixCharactersAsTheUserSeesThem) {
    EXPECT_EQ(PillLook::cut(GetParam().text), GetParam().shown);
}

// Exactly at the limit, so one more character is enough to force a cut.
const QString k26 = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
// "é" written as e and a combining accent: two code units, one character to the eye.
const QString kAcute = QStringLiteral("e\u0301");

// The last rows show that characters are counted, not code units: 26 accented letters are 52 units
// and still stay whole, and a family emoji joined from several code points counts as one.
INSTANTIATE_TEST_SUITE_P(
    Table, PillCut,
    ::testing::Values(CutCase{"", ""}, CutCase{k26, k26},
                      CutCase{k26 + "!", k26.left(25) + QStringLiteral("…")},
                      CutCase{kAcute.repeated(26), kAcute.repeated(26)},
                      CutCase{kAcute.repeated(27), kAcute.repeated(25) + QStringLiteral("…")},
                      CutCase{QStringLiteral("👩‍👩‍👧").repeated(27),
                              QStringLiteral("👩‍👩‍👧").repeated(25) +
                                  QStringLiteral("…")}));

TEST(PillRoles, FollowTheState) {
    using R = PillLook::Roles;
    EXPECT_EQ(PillLook::rolesFor("explicit"), (R{"pill.bg", "pill.fg", "pill.bg", false}));
    EXPECT_EQ(PillLook::rolesFor("inherited"), (R{"bg", "pill.fg", "pill.bd", false}));
    EXPECT_EQ(PillLook::rolesFor("fixed"), (R{"soft", "mute", "soft", false}));
    EXPECT_EQ(PillLook::rolesFor("none"), (R{"bg", "mute", "dash", true}));
    // A state word that is not known gets the look of "none" instead of an empty one.
    EXPECT_EQ(PillLook::rolesFor("whatever"), PillLook::rolesFor("none"));
}

// Up to three years are joined with dots. The text for the rest comes ready-made from the caller
// and is added only if years were left out, so "+0 more" does not appear for two years.
TEST(YearLine, ShowsThreeYearsThenHowManyMore) {
    EXPECT_EQ(FolderFacts::yearLineOf({"W 2024", "W 2023"}, "+0 more"), "W 2024 · W 2023");
    EXPECT_EQ(
        FolderFacts::yearLineOf({"W 2024", "W 2023", "W 2022", "W 2021", "W 2020"}, "+2 more"),
        "W 2024 · W 2023 · W 2022 +2 more");
}

// own counts the messages in the folder itself, without its subfolders. No parent means a top
// folder, and fixed is the label the folder carries already.
LNode folder(const QString& id, const QString& name, std::optional<QString> parent, qint64 own,
             std::optional<QString> fixed = std::nullopt) {
    LNode n;
    n.id = id;
    n.acc = QStringLiteral("Lucru");
    n.name = name;
    n.parent = std::move(parent);
    n.own = own;
    n.fixed = std::move(fixed);
    return n;
}

// Projects (1) › Renovation (2) › Quotes (3); Archive (4) carries "Old" already.
LabelPlan treePlan() {
    LabelPlan plan({folder("1", "Projects", std::nullopt, 1000),
                    folder("2", "Renovation", QStringLiteral("1"), 234),
                    folder("3", "Quotes", QStringLiteral("2"), 1),
                    folder("4", "Archive", std::nullopt, 7, QStringLiteral("Old"))});
    // Gives Projects its own name as label, which Renovation and Quotes inherit; Archive keeps
    // "Old". The expected texts in the tests below start from this state.
    plan.applyDefaults();
    return plan;
}

// GoogleTest makes a new fixture object for each test, so every test has its own model and picks
// made in one do not reach the next.
class LabelingReaders : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        model.labeling()->setPlan(treePlan());
        QCoreApplication::processEvents(); // the choice's published values
    }
    Model model;
};

// Each choice as "title|hint|checked".
QStringList written(const QVariantList& options) {
    // A part that is not set stays empty, so "No label||" is a choice with neither hint nor check.
    QStringList out;
    for (const QVariant& v : options) {
        const QVariantMap o = v.toMap();
        out << o["title"].toString() + u'|' + o["hint"].toString() + u'|' +
                   (o["checked"].toBool() ? "x" : "");
    }
    return out;
}

TEST_F(LabelingReaders, TheMenuOffersMainParentNameAddedThenNone) {
    LabelMenuState menu;
    menu.setModel(&model);
    menu.setFolder("3");
    EXPECT_EQ(written(menu.options()),
              QStringList({"Projects|Main folder|x", "Renovation|Parent folder|",
                           "Quotes|Folder name|", "No label||"}));
    // This label is none of the folder names on offer, so it gets an entry of its own before "No
    // label" and takes the check from Projects.
    model.labeling()->pickLabel("3", "Offer accepted");
    EXPECT_EQ(written(menu.options()),
              QStringList({"Projects|Main folder|", "Renovation|Parent folder|",
                           "Quotes|Folder name|", "Offer accepted|Added|x", "No label||"}));
    menu.setFolder("1");
    // For a top folder the main folder's name and its own name are the same, so it is offered
    // once, and there is no parent to offer.
    EXPECT_EQ(written(menu.options()), QStringList({"Projects|Main folder|x", "No label||"}));
}

TEST_F(LabelingReaders, TheMenuWarnsOnlyWhileNothingLabelsTheFolder) {
    LabelMenuState menu;
    menu.setModel(&model);
    menu.setFolder("2");
    EXPECT_FALSE(menu.warning());
    // An empty label means explicitly none. Renovation does not fall back to inheriting Projects,
    // so the warning appears.
    model.labeling()->pickLabel("2", "");
    EXPECT_TRUE(menu.warning());
    EXPECT_EQ(written(menu.options()).last(), "No label||x");
}

TEST_F(LabelingReaders, TheMenuNoteCountsTheSubfolders) {
    LabelMenuState menu;
    menu.setModel(&model);
    menu.setFolder("3");
    EXPECT_EQ(menu.note(), "One label per message.");
    menu.setFolder("2");
    // The note has three forms: no second sentence without subfolders, the singular for one, and a
    // grouped number for more.
    EXPECT_EQ(menu.note(), "One label per message. Applies to its subfolder too.");

    // A wide, flat tree: 1,234 folders directly below one top folder, enough to need the thousands
    // separator.
    QList<LNode> many{folder("top", "Big", std::nullopt, 0)};
    for (int i = 0; i < 1234; ++i)
        many << folder(QString::number(100 + i), "F" + QString::number(i), QStringLiteral("top"),
                       0);
    model.labeling()->setPlan(LabelPlan(many));
    menu.setFolder("top");
    EXPECT_EQ(menu.note(), "One label per message. Applies to its 1,234 subfolders too.");
}

TEST_F(LabelingReaders, ApplyTextsCountWhatApplyingLabels) {
    ApplyState apply;
    apply.setModel(&model);
    // Projects, Renovation and Quotes: 1,235 messages in 3 folders, one new label.
    EXPECT_EQ(apply.applyTitle(), "Apply to 1,235 messages");
    EXPECT_TRUE(apply.canApply());
    EXPECT_EQ(apply.newLabels(), "1 new label");
    // 1,000 + 234 + 1 messages in three folders, all under the one label Projects. Archive is not
    // counted because it already carries its label.
    EXPECT_EQ(apply.confirmBody(), "1,235 messages in 3 folders get a label (1 new in Outlook). "
                                   "Labeling does not move or delete messages.");

    // Taking the label off Projects takes it from Renovation as well, which only inherited it.
    // Quotes then gets a pick of its own, so 1 message in 1 folder remains.
    model.labeling()->pickLabel("1", "");
    model.labeling()->pickLabel("3", "Old"); // a label a scanned folder carries already is not new
    QCoreApplication::processEvents();
    EXPECT_EQ(apply.applyTitle(), "Apply to 1 message");
    EXPECT_EQ(apply.newLabels(), "No new labels");
    // Unlike the title, the body has no singular form.
    EXPECT_EQ(apply.confirmBody(), "1 messages in 1 folders get a label (0 new in Outlook). "
                                   "Labeling does not move or delete messages.");

    model.labeling()->pickLabel("3", "");
    QCoreApplication::processEvents();
    EXPECT_EQ(apply.applyTitle(), "Apply to 0 messages");
    EXPECT_FALSE(apply.canApply());
}

TEST_F(LabelingReaders, AFolderShowsItsPillPathAndCounts) {
    FolderFacts facts;
    facts.setModel(&model);
    facts.setFolder("3");
    // Quotes inherits through Renovation, which has no pick of its own either, so the label comes
    // from two levels up.
    EXPECT_EQ(facts.pillText(), "Projects");
    EXPECT_EQ(facts.pillState(), "inherited");
    EXPECT_EQ(facts.parents(), "Projects › Renovation");
    EXPECT_EQ(facts.path(), "Projects › Renovation › Quotes");
    EXPECT_EQ(facts.labelLine(), "Label: Projects · 1 to label");
    facts.setFolder("1");
    // The total covers the whole subtree, 1,000 + 234 + 1, and the subfolders are counted at every
    // depth: Renovation and Quotes.
    EXPECT_EQ(facts.total(), "1,235");
    EXPECT_EQ(facts.toLabel(), "1,235");
    EXPECT_EQ(facts.subfolders(), "2");
    EXPECT_EQ(facts.pillState(), "explicit");
    EXPECT_EQ(facts.parents(), "");
    facts.setFolder("4");
    EXPECT_EQ(facts.pillText(), "Old");
    EXPECT_EQ(facts.pillState(), "fixed");
    // Archive holds 7 messages, but a folder with a fixed label has nothing left to label.
    EXPECT_EQ(facts.toLabel(), "0");
    // Breaks the chain in the middle: Projects keeps its label, but Quotes below Renovation no
    // longer gets it.
    model.labeling()->pickLabel("2", "");
    facts.setFolder("3");
    EXPECT_EQ(facts.pillText(), "No label");
    EXPECT_EQ(facts.pillState(), "none");
    EXPECT_EQ(facts.labelLine(), "Label: No label · 0 to label");
    EXPECT_EQ(facts.pillA11y(), "Quotes: label No label. Change label.");
}

TEST_F(LabelingReaders, LatestRunsAreTheFoldersNewestFirst) {
    // Built from the current date, because a run of the same day is shown as "Today" instead of
    // its date.
    const QString today = QDateTime::currentDateTime().toString("yyyy-MM-dd") + " 09:30";
    QString runs;
    // The fields are parted by tabs: time, folder id, account, folder name, labeled count, seconds
    // and a last word. The count and the seconds differ so that a mix-up would show in the text.
    for (int i = 1; i <= 5; ++i)
        runs += QStringLiteral("2025-01-0%1 10:00\t3\tLucru\tProjects\t%1\t2\tauto\n").arg(i);
    runs += "2025-02-01 10:00\t3\tOther\tProjects\t9\t9\tauto\n"; // same id, another account
    runs += "2025-02-02 10:00\t3\tLucru\tProjects\t9\t9\n";       // six fields
    runs += today + "\t3\tLucru\tProjects\t1500\t1500\tauto\n";
    testing_support::writeFile(Paths::runs(), runs.toUtf8());

    RunsListState list;
    list.setModel(&model);
    list.setFid("3");
    list.setAcc("Lucru");
    // Without a limit set, three lines are shown. The two February runs would stand between today
    // and January 5 if they counted. The labeled count is grouped, the seconds are not.
    EXPECT_EQ(list.lines(),
              QStringList({"Today, 09:30 — 1,500 labeled · 1500 s",
                           "Jan 5, 10:00 — 5 labeled · 2 s", "Jan 4, 10:00 — 4 labeled · 2 s"}));
    list.setLimit(10);
    // Five January runs and today's make 6; the limit is an upper bound only.
    EXPECT_EQ(list.lines().size(), 6);
    list.setAcc("Nobody");
    EXPECT_TRUE(list.lines().isEmpty());
}

TEST_F(LabelingReaders, LatestRunsAreReadOnceForEachChange) {
    // Makes a runs file of one line in which only the labeled count varies, so the text shows
    // which version of the file was read.
    const auto runsOf = [](int added) {
        return QStringLiteral("2025-01-05 10:00\t3\tLucru\tProjects\t%1\t2\tauto\n")
            .arg(added)
            .toUtf8();
    };
    testing_support::writeFile(Paths::runs(), runsOf(5));
    RunsListState list;
    list.setModel(&model);
    list.setFid("3");
    list.setAcc("Lucru");
    const QStringList first{"Jan 5, 10:00 — 5 labeled · 2 s"};
    EXPECT_EQ(list.lines(), first);

    // A screen asks for the lines as often as it draws them; the file is not read again.
    testing_support::writeFile(Paths::runs(), runsOf(7));
    // The file says 7 by now; a 5 here proves that the lines come from the earlier reading.
    EXPECT_EQ(list.lines(), first);
    EXPECT_EQ(list.lines(), first);

    // A new labeling status, a new folder or a new limit reads it again.
    emit model.health()->statusChanged();
    EXPECT_EQ(list.lines(), QStringList{"Jan 5, 10:00 — 7 labeled · 2 s"});
    testing_support::writeFile(Paths::runs(), runsOf(8));
    // The limit has to change for the file to be read again; 5 differs from the three lines shown
    // by default.
    list.setLimit(5);
    EXPECT_EQ(list.lines(), QStringList{"Jan 5, 10:00 — 8 labeled · 2 s"});
}

} // namespace
