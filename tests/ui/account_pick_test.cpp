// The account choice before a scan: its presenter on a real model, and the screen itself
// handing the ticked accounts to a real scan by the stand-in engine.
#include "foundation/State.h"
#include "platform/AccessibilityDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/NotificationsDouble.h"
#include "platform/OffMain.h"
#include "platform/ServiceManagerDouble.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/EventWait.h"
#include "tests/ui/ScreenScene.h"
#include "ui/progress/AccountPickState.h"

#include <QSignalSpy>

namespace {

// The local folders are listed, ticked and scanned under this name, while their row shows "On this
// Mac". Expectations on the selection compare with this name, those on the visible text with the
// title.
const QString kLocal = QStringLiteral("Pe acest Mac");

// Drives the presenter without any window: three listed accounts, none ticked, and the model at
// the account choice.
class AccountPickStateTest : public HomeTest {
protected:
    // The names and the step are set before the presenter gets the model, so each test starts with
    // its three rows in place.
    void SetUp() override {
        HomeTest::SetUp();
        model = std::make_unique<Model>();
        model->scan()->setPickNames({QStringLiteral("Lucru"), kLocal, QStringLiteral("Gmail")});
        model->setStep(Step::pickAccounts);
        pick.setModel(model.get());
    }
    // The rows as (name, title, ticked) lines.
    QStringList rows() const {
        QStringList out;
        // The values are read by position, so a new order of them in the presenter changes these
        // strings. A ticked row of the local folders gives "Pe acest Mac|On this Mac|x".
        for (const KeyedListModel::Row& row : pick.rows()->rows())
            out << row.values[0].toString() + '|' + row.values[1].toString() + '|' +
                       (row.values[2].toBool() ? "x" : "-");
        return out;
    }

    // Declared before the presenter, which gets a bare pointer to it: members are destroyed in
    // reverse order, so the presenter goes first. It is created in SetUp, once the base class has
    // prepared its part.
    std::unique_ptr<Model> model;
    AccountPickState pick;
};

TEST_F(AccountPickStateTest, NothingTickedCountsZeroAndCannotScan) {
    EXPECT_EQ(pick.countText(), QStringLiteral("0 / 3 accounts selected"));
    EXPECT_FALSE(pick.canScan());
    // Called directly, past any disabled button, so the presenter itself must refuse an empty
    // choice: the step stays where it was.
    pick.scan();
    EXPECT_EQ(model->step(), Step::pickAccounts);
    pick.back();
    EXPECT_EQ(model->step(), Step::home);
}

TEST_F(AccountPickStateTest, TheLocalFoldersShowTheirTitleAndKeepTheirName) {
    EXPECT_EQ(rows(),
              QStringList({"Lucru|Lucru|-", "Pe acest Mac|On this Mac|-", "Gmail|Gmail|-"}));
    // Rows are ticked by name, not by title, and the name is what reaches the model's selection.
    pick.setTicked(kLocal, true);
    EXPECT_EQ(model->scan()->pickSelected(), ScanFlow::TextSet({kLocal}));
    EXPECT_EQ(rows()[1], "Pe acest Mac|On this Mac|x");
    EXPECT_EQ(pick.countText(), QStringLiteral("1 / 3 accounts selected"));
    EXPECT_TRUE(pick.canScan());
    pick.setTicked(kLocal, false);
    EXPECT_TRUE(model->scan()->pickSelected().isEmpty());
    // A name the mail client did not list is never chosen.
    pick.setTicked(QStringLiteral("Other"), true);
    EXPECT_TRUE(model->scan()->pickSelected().isEmpty());
}

TEST_F(AccountPickStateTest, AllAndNoneSetTheWholeChoice) {
    // The three spies tell an update in place, which emits dataChanged, from a rebuild of the
    // rows, which would emit a reset or removals.
    QSignalSpy rowChanges(pick.rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(pick.rows(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(pick.rows(), &QAbstractItemModel::rowsRemoved);
    pick.tickAll();
    EXPECT_EQ(model->scan()->pickSelected().size(), 3);
    EXPECT_EQ(pick.countText(), QStringLiteral("3 / 3 accounts selected"));
    EXPECT_EQ(rows()[2], "Gmail|Gmail|x");
    // The count is kept instead of a fixed number, because the test leaves open how many signals
    // one change of the whole choice takes. Only a further signal after a repeated call would fail
    // it.
    const auto changes = rowChanges.count();
    EXPECT_GT(changes, 0);
    pick.tickAll(); // already all: nothing changes
    EXPECT_EQ(rowChanges.count(), changes);
    pick.tickNone();
    EXPECT_TRUE(model->scan()->pickSelected().isEmpty());
    EXPECT_EQ(rows()[2], "Gmail|Gmail|-");
    const auto cleared = rowChanges.count();
    EXPECT_GT(cleared, changes);
    pick.tickNone();
    EXPECT_EQ(rowChanges.count(), cleared);
    // The rows were updated in place: the view keeps its delegates.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removals.count(), 0);
}

TEST_F(AccountPickStateTest, ShowsTheErrorLeftByAnEarlierStep) {
    // The spy is set after SetUp, so it counts just the one change that the model's new error text
    // causes.
    QSignalSpy changed(&pick, &AccountPickState::errorTextChanged);
    EXPECT_EQ(pick.errorText(), QString());
    model->setErrorText(QStringLiteral("Outlook is not running."));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pick.errorText(), QStringLiteral("Outlook is not running."));
}

// The screen over a mailbox of three accounts, scanned by the real stand-in engine.
class AccountPickScreen : public ScreenScene {
protected:
    void SetUp() override {
        // Both variables are set before the base set-up, so whatever that creates already sees the
        // log path and the test mailbox.
        qputenv("DOVANE_NOTIFY_LOG", QFile::encodeName(testing_support::baseDir() + "/notify.log"));
        qputenv("DOVANE_MAILBOX", mailbox_fixture::root().toUtf8());
        ScreenScene::SetUp();
        // The first argument is the key that messages are filed under below, the second the
        // account name that the choice and the scan use.
        mailbox_fixture::account("a", "A", "imap");
        mailbox_fixture::account("local", kLocal, "local");
        mailbox_fixture::account("c", "C", "exchange");
        for (const char* dir : {"a", "local", "c"})
            mailbox_fixture::message(dir, {}, "1.eml", mailbox_fixture::kSpring);
        // The list is filled by hand here, so these names must match the account names given to
        // the fixture above.
        model->scan()->setPickNames({"A", kLocal, "C"});
        model->setStep(Step::pickAccounts);
        show("import QtQuick\nimport Dovane.Ui\nAccountPickView {}", 900, 600);
        settle();
    }
    void TearDown() override {
        // Work still running off the main thread would reach the doubles after they are gone.
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
        // The variables belong to the whole process and would reach later tests if left set. They
        // go after the wait, so that work still running does not lose them halfway.
        qunsetenv("DOVANE_MAILBOX");
        qunsetenv("DOVANE_NOTIFY_LOG");
    }
    // The navigation bar's "right" item only holds the button, which is reached through its "item"
    // property. The back button sits in "left" the same way.
    QQuickItem* scanButton() {
        return find("right", find("navBar"))->property("item").value<QQuickItem*>();
    }
    static bool waitFor(const std::function<bool()>& done) {
        return testing_support::waitUntil(done);
    }

    // As members, the doubles exist before SetUp runs and are destroyed only after TearDown, so
    // they span the whole scan.
    platform::HomeFolderDouble home{testing_support::baseDir() + "/realhome"};
    platform::ServiceManagerDouble services;
    platform::NotificationsDouble desktop;
    platform::AccessibilityDouble accessibility;
};

// The clicks come in the order C, A, yet both the stored accounts and the finished ones read A, C:
// the order of the list decides, not that of the clicks.
TEST_F(AccountPickScreen, TickedCThenAScansAThenC) {
    EXPECT_EQ(find("account-" + kLocal)->property("text").toString(), "On this Mac");
    ASSERT_FALSE(scanButton()->isEnabled());
    click(find("account-C"));
    click(find("account-A"));
    settle();
    EXPECT_EQ(find("count")->property("text").toString(), "2 / 3 accounts selected");
    ASSERT_TRUE(scanButton()->isEnabled());
    click(scanButton());
    EXPECT_EQ(State::get("scanAccounts"), "A|C");
    // Waits for the scan to end in whatever way, then checks how, so a failed scan reports its
    // error text at once instead of running out the wait.
    ASSERT_TRUE(waitFor([&] { return model->step() != Step::scanning; }));
    ASSERT_EQ(model->step(), Step::ready) << model->errorText().value_or("").toStdString();
    EXPECT_EQ(model->labeling()->readyAccounts(), QStringList({"A", "C"}));
}

TEST_F(AccountPickScreen, NoneLeavesScanDisabledAndBackGoesHome) {
    // Set on the model and not by clicks, so the enabled button also shows that the screen follows
    // a selection changed elsewhere.
    model->scan()->setPickSelected({"A", kLocal, "C"});
    settle();
    EXPECT_TRUE(scanButton()->isEnabled());
    click(find("none"));
    settle();
    EXPECT_EQ(find("count")->property("text").toString(), "0 / 3 accounts selected");
    EXPECT_FALSE(scanButton()->isEnabled());
    click(scanButton()); // disabled: no scan
    EXPECT_EQ(model->step(), Step::pickAccounts);
    click(find("left", find("navBar"))->property("item").value<QQuickItem*>());
    EXPECT_EQ(model->step(), Step::home);
}

} // namespace
