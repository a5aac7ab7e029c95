// The labeling journey as a user clicks through it in the main window, on the real model and the
// real stand-in engine: the start page's scan, the choice of one of two accounts, the scan
// result, a new label typed into a folder's pill menu, Apply and its confirmation, the progress
// screen, the result and back home; then the mailbox itself.
#include "tests/model/MailboxModelFixture.h"
#include "tests/ui/JourneyWindow.h"

namespace {

namespace wf = window_finder;
namespace fx = mailbox_fixture;

class LabelingJourney : public MailboxModelTest {
protected:
    void SetUp() override {
        MailboxModelTest::SetUp();
        fx::labelingAccounts();
        fx::message("work", "", "w1.Mw1.h:2,S", kSpring);
        fx::message("work", ".Projects", "p1.Mp1.h:2,", kSpring);
        fx::message("work", ".Projects", "p2.Mp2.h:2,S", kSpring.addDays(1));
        fx::message("local", "", "l1.Ml1.h:2,", kSpring);
        // Each labeled message takes a little while, so the progress screen can be seen.
        qputenv("DOVANE_FAULTS", "apply\tstep-delay\t300");
    }

    // The shown row of the scan result for the folder `id`.
    static QQuickItem* rowOf(const JourneyWindow& w, const QString& id) {
        QQuickItem* list = w.item("folderList");
        if (!list) return nullptr;
        QList<QQuickItem*> rows;
        wf::collect(
            list, [&](QQuickItem* i) { return i->property("folder").toString() == id; }, rows);
        return rows.value(0);
    }
    static QString shownText(QQuickItem* from, const QString& name) {
        QQuickItem* found = wf::first(from, name);
        return found ? found->property("text").toString() : QString();
    }
};

TEST_F(LabelingJourney, ANewLabelTypedInTheMenuEndsOnEveryMessageOfTheChosenFolder) {
    Model model;
    JourneyWindow w(model);
    ASSERT_TRUE(w.shown());

    QQuickItem* scan = w.item("slot0");
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->property("text").toString(), model.t("start.scan"));
    w.click(scan);

    // Two accounts: the user keeps only the work account.
    ASSERT_TRUE(w.reach([&] { return w.item("AccountPickView") != nullptr; }))
        << model.errorText().value_or("").toStdString();
    w.click(w.item("none"));
    w.click(w.item("account-Lucru"));
    EXPECT_EQ(w.item("count")->property("text").toString(), "1 / 2 accounts selected");
    w.click(wf::first(w.item("navBar"), "right"));

    ASSERT_TRUE(w.reach([&] { return model.step() == Step::ready; }))
        << model.errorText().value_or("").toStdString();
    const QString projects = idOf(model, "Projects");
    ASSERT_FALSE(projects.isEmpty());
    EXPECT_TRUE(idOf(model, "Pe acest Mac").isEmpty()) << "the unticked account was scanned";
    ASSERT_TRUE(w.reach([&] { return w.item("folderList") != nullptr; }));
    wf::settle(w.window());
    if (!rowOf(w, projects)) w.click(w.item("accountButton"));
    ASSERT_TRUE(w.reach([&] { return rowOf(w, projects) != nullptr; }));

    // The pill's menu: a new label, typed into the field that takes the keyboard by itself.
    w.click(wf::first(rowOf(w, projects), "pill"));
    ASSERT_TRUE(w.reach([&] { return w.item("addRow") != nullptr; }));
    w.click(w.item("addRow"));
    ASSERT_TRUE(w.reach([&] {
        QQuickItem* field = w.item("nameField");
        return field && field->hasActiveFocus();
    }));
    for (char key : std::string("Client X"))
        QTest::keyClick(&w.window(), key);
    QTest::keyClick(&w.window(), Qt::Key_Return);
    ASSERT_TRUE(w.reach([&] { return w.item("nameField") == nullptr; }));
    wf::settle(w.window());
    EXPECT_EQ(shownText(rowOf(w, projects), "pillText"), "Client X");

    // Apply asks first; its own Apply starts the run.
    w.click(w.item("applyButton"));
    ASSERT_TRUE(w.reach([&] { return w.item("ApplyConfirm") != nullptr; }));
    QQuickItem* confirm = w.item("ApplyConfirm");
    EXPECT_EQ(shownText(confirm, "title"), "Apply labels?");
    w.click(wf::first(confirm, "applyButton"));

    ASSERT_TRUE(w.reach([&] { return w.item("ProgressScreen") != nullptr; }))
        << model.errorText().value_or("").toStdString();
    EXPECT_EQ(model.step(), Step::applying);
    ASSERT_TRUE(w.reach([&] { return w.item("DoneView") != nullptr; }))
        << model.errorText().value_or("").toStdString();
    wf::settle(w.window());
    EXPECT_EQ(model.step(), Step::done);
    EXPECT_EQ(w.item("errorBanner"), nullptr);
    QStringList rowsShown;
    for (QQuickItem* row : wf::named(w.item("DoneView"), "resultRow"))
        rowsShown << shownText(row, "folder") + u' ' + shownText(row, "pillText") + u' ' +
                         shownText(row, "added");
    EXPECT_TRUE(rowsShown.contains("Projects Client X +2")) << rowsShown.join('|').toStdString();

    // The mailbox: both messages of Projects carry the new label; the unticked account is as it
    // was.
    const QMap<QString, QStringList> labels = fx::labels();
    EXPECT_TRUE(labels.value("p1.Mp1.h").contains("Client X"));
    EXPECT_TRUE(labels.value("p2.Mp2.h").contains("Client X"));
    EXPECT_TRUE(labels.value("l1.Ml1.h").isEmpty());

    w.click(w.button(model.t("nav.done")));
    EXPECT_EQ(model.step(), Step::home);
    w.close();
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
