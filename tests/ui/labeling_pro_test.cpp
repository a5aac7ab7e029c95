// The pro layout of the scan result and its folder panel: the search rules, and the layout over a
// real scan of the stand-in's mailbox driven with the keyboard and the mouse.
#include "tests/ui/LabelingScene.h"
#include "ui/labeling/ProPanelState.h"
#include "ui/labeling/ProReadyState.h"

namespace fx = mailbox_fixture;

namespace {

class ProRules : public HomeTest {};

TEST_F(ProRules, AQueryOfBlanksIsNoSearch) {
    struct Case {
        QString query;
        bool search;
    };
    const Case cases[] = {{"", false},  {"  \t ", false}, {" a ", true},
                          {"\n", true}, {"\t\tx", true},  {"Inbox", true}};
    for (const Case& c : cases)
        EXPECT_EQ(ProReadyState::isSearch(c.query), c.search) << c.query.toStdString();
}

TEST_F(ProRules, TitleCountsTheMatches) {
    Model m;
    EXPECT_EQ(ProReadyState::titleText(m, 1), "1 folder found");
    EXPECT_EQ(ProReadyState::titleText(m, 0), "0 folders found");
    EXPECT_EQ(ProReadyState::titleText(m, 200), "200 folders found");
    EXPECT_EQ(ProReadyState::titleText(m, 1500), "1,500 folders found");
}

TEST_F(ProRules, TabsByTheirWords) {
    EXPECT_EQ(ProPanelState::proTabFromRaw("preview"), ProTab::preview);
    EXPECT_EQ(ProPanelState::proTabFromRaw("log"), ProTab::log);
    EXPECT_EQ(ProPanelState::proTabFromRaw("Log"), std::nullopt);
    EXPECT_EQ(ProPanelState::proTabFromRaw(""), std::nullopt);
    EXPECT_EQ(ProPanelState::rawValue(ProTab::log), "log");
    // The panel starts on the preview at every start of the program.
    EXPECT_EQ(Model().labeling()->proTab(), ProTab::preview);
}

// The work account holds Inbox › Projects › Alpha (Projects starts collapsed) and a top folder
// Archive without messages; the local folders hold their Inbox.
class ProLayout : public LabelingScene {
protected:
    void SetUp() override {
        LabelingScene::SetUp();
        for (int i = 0; i < 2; ++i)
            fx::message("work", "", QString("w%1.Mw%1.h:2,S").arg(i), kSpring.addDays(i));
        fx::message("work", ".Inbox.Projects", "p.Mp.h:2,", kSpring);
        fx::message("work", ".Inbox.Projects.Alpha", "a1.Ma1.h:2,", kSpring);
        fx::message("work", ".Inbox.Projects.Alpha", "a2.Ma2.h:2,", kSpring.addDays(1));
        fx::folder("work", ".Archive");
        fx::message("local", "", "l.Ml.h:2,", kSpring);
        model->setMode(AppMode::pro);
    }

    // The scan result of the work account in the pro layout, in an active window.
    void showLayout() {
        show("import QtQuick\nimport Dovane.Ui\nProReadyView {}", 1140, 700);
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
    }
    // The whole window's content, where the apply confirmation lies over the layout.
    void showWindow() {
        show("import QtQuick\nimport Dovane.Ui\nRootView { layoutHeight: 720 }", 1140, 720);
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
    }
    QQuickItem* field() { return find("searchField"); }
    void type(const QString& keys) {
        for (QChar c : keys)
            QTest::keyClick(&window, c.toLatin1());
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(&window, k, mods);
        settle();
    }
    QString shownName() { return text(find("name", find("ProPanel"))); }
};

TEST_F(ProLayout, SearchGoesToAFolderAndThePanelShowsIt) {
    scanAll();
    model->labeling()->toggleAccount("Lucru");
    const QString projects = idOf(*model, "Projects");
    const QString alpha = idOf(*model, "Alpha");
    ASSERT_TRUE(model->labeling()->collapsedNodes().contains(projects));
    showLayout();

    // Shown, it reads the preview of the folder the panel shows first.
    EXPECT_TRUE(waitFor(
        [&] { return model->labeling()->previews().contains(model->labeling()->proNode()->id); }));
    settle();
    EXPECT_EQ(text(find("title")),
              model->t("ready.title", {{"n", model->num(model->labeling()->readyFolderCount())}}));
    EXPECT_FALSE(shown(find("empty", find("ProPanel"))));

    // Ctrl+K puts the cursor into the field; it selects no folder.
    EXPECT_FALSE(field()->hasActiveFocus());
    key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(field()->hasActiveFocus());
    EXPECT_EQ(model->labeling()->proSelected(), std::nullopt);

    type("alp");
    EXPECT_EQ(model->labeling()->proQuery(), "alp");
    EXPECT_EQ(text(find("title")), "1 folder found");
    QQuickItem* list = find("folderList");
    EXPECT_TRUE(list->property("isFlat").toBool());
    EXPECT_EQ(list->property("count").toInt(), 1);

    // Return goes to the match: ancestors opened, search over, field left, preview read.
    key(Qt::Key_Return);
    EXPECT_EQ(model->labeling()->proSelected(), alpha);
    EXPECT_EQ(model->labeling()->proQuery(), "");
    EXPECT_FALSE(model->labeling()->collapsedNodes().contains(projects));
    EXPECT_FALSE(field()->hasActiveFocus());
    EXPECT_FALSE(list->property("isFlat").toBool());
    ASSERT_TRUE(waitFor([&] { return model->labeling()->previews().value(alpha).size() == 2; }));
    settle();
    EXPECT_EQ(shownName(), "Alpha");
    EXPECT_EQ(text(find("place")), "Inbox › Projects");
    EXPECT_EQ(findAll("previewRow").size(), 2);
    EXPECT_EQ(text(find("value", find("messages"))), "2");

    // No match: the no-match line with the query as typed; Return keeps the cursor.
    key(Qt::Key_K, Qt::ControlModifier);
    type(" zz ");
    EXPECT_EQ(text(find("title")), "0 folders found");
    EXPECT_TRUE(shown(find("noMatch")));
    EXPECT_EQ(text(find("noMatch")), "No folder matches “ zz ”.");
    key(Qt::Key_Return);
    EXPECT_TRUE(field()->hasActiveFocus());
    EXPECT_EQ(model->labeling()->proSelected(), alpha);

    // Escape empties the field and leaves it.
    key(Qt::Key_Escape);
    EXPECT_EQ(model->labeling()->proQuery(), "");
    EXPECT_FALSE(field()->hasActiveFocus());
    EXPECT_FALSE(shown(find("noMatch")));
}

TEST_F(ProLayout, ThePanelKeepsItsTabAcrossFoldersAndShowings) {
    scanAll();
    model->labeling()->toggleAccount("Lucru");
    const QString alpha = idOf(*model, "Alpha");
    const QString archive = idOf(*model, "Archive");
    showLayout();
    model->labeling()->proGo(alpha);
    ASSERT_TRUE(waitFor([&] { return model->labeling()->previews().contains(alpha); }));
    settle();
    EXPECT_TRUE(shown(find("previewTitle")));
    EXPECT_FALSE(shown(find("runs")));

    click(find("tab-log"));
    settle();
    EXPECT_EQ(model->labeling()->proTab(), ProTab::log);
    EXPECT_TRUE(shown(find("runs")));
    EXPECT_FALSE(shown(find("previewTitle")));

    // Another folder keeps the tab; so does showing the layout again.
    model->labeling()->proGo(archive);
    settle();
    EXPECT_EQ(shownName(), "Archive");
    EXPECT_TRUE(shown(find("runs")));
    showLayout();
    EXPECT_EQ(model->labeling()->proTab(), ProTab::log);
    EXPECT_TRUE(shown(find("runs")));

    // A top folder lies in its account; without messages of its own its preview is empty at
    // once, without the engine.
    click(find("tab-preview"));
    settle();
    EXPECT_EQ(model->labeling()->proTab(), ProTab::preview);
    EXPECT_EQ(text(find("place")), "Lucru");
    EXPECT_EQ(model->labeling()->previews().value(archive).size(), 0);
    EXPECT_EQ(text(find("previewNote")), model->t("adv.empty"));
}

TEST_F(ProLayout, WithoutAnOpenAccountThePanelAsksForAFolder) {
    scanAll();
    ASSERT_EQ(model->labeling()->readyAcc(), "");
    showLayout();
    EXPECT_TRUE(shown(find("empty", find("ProPanel"))));
    EXPECT_EQ(text(find("empty", find("ProPanel"))), "Select a folder to see its details.");
    EXPECT_FALSE(shown(find("details", find("ProPanel"))));
}

TEST_F(ProLayout, TheApplyConfirmationTakesEveryKey) {
    scanAll();
    model->labeling()->toggleAccount("Lucru");
    const QString alpha = idOf(*model, "Alpha");
    showWindow();
    key(Qt::Key_K, Qt::ControlModifier);
    type("alp");
    ASSERT_EQ(model->labeling()->proQuery(), "alp");
    model->labeling()->setConfirmingApply(true);
    settle();
    ASSERT_TRUE(find("ApplyConfirm"));

    // Keys that act on the layout behind the card while nothing covers it.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } keys[] = {{Qt::Key_K, Qt::ControlModifier},
                {Qt::Key_A, Qt::NoModifier},
                {Qt::Key_Backspace, Qt::NoModifier},
                {Qt::Key_Down, Qt::NoModifier}};
    for (const auto& k : keys) {
        key(k.key, k.mods);
        SCOPED_TRACE(int(k.key));
        EXPECT_FALSE(field()->hasActiveFocus());
        EXPECT_EQ(model->labeling()->proQuery(), "alp");
        EXPECT_TRUE(model->labeling()->confirmingApply());
    }
    // Escape closes the card and leaves the search as it was.
    key(Qt::Key_Escape);
    EXPECT_FALSE(model->labeling()->confirmingApply());
    EXPECT_EQ(model->labeling()->proQuery(), "alp");
    // Return applies; it does not go to the search's match.
    model->labeling()->setConfirmingApply(true);
    settle();
    key(Qt::Key_K, Qt::ControlModifier);
    key(Qt::Key_Return);
    EXPECT_NE(model->labeling()->proSelected(), std::optional<QString>(alpha));
    EXPECT_TRUE(waitFor([&] { return model->step() == Step::done; }));
}

} // namespace
