// The export choice screen in a real window on the real model, its counts read by the real
// stand-in engine over a mailbox of two accounts: the folder and label modes, the range and its
// pickers, the years strip, and the start.
#include "model/TimersDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/MountedVolumesDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "standin/Mailbox.h"
#include "tests/model/MailboxItems.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/QtPrinters.h"
#include "tests/ui/ScreenScene.h"
#include "tests/ui/WindowFinder.h"
#include "ui/exportrun/ExportChoiceState.h"

namespace {

namespace fx = mailbox_fixture;
namespace wf = window_finder;
using fx::kSpring;

class ExportChoiceScreen : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        qunsetenv("DOVANE_FAULTS");
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::account("work", "Lucru", "exchange");
        fx::message("work", "", "1.M1.h:2,S", kSpring);
        fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1));
        fx::message("work", "", "3.M3.h:2,", kSpring.addYears(1));
        fx::message("work", ".Projects", "4.M4.h:2,", kSpring);
        fx::account("local", "Pe acest Mac", "local");
        fx::message("local", "", "5.M5.h:2,", kSpring.addYears(1));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& e : list)
                warnings_ << e.toString();
        });
    }
    void TearDown() override {
        qunsetenv("DOVANE_FAULTS");
        EXPECT_TRUE(warnings_.isEmpty()) << warnings_.join('\n').toStdString();
    }

    // The folders of both accounts (Inbox and Projects of "Lucru" selected), or of "Lucru" only.
    static QList<ExportItem> items(bool bothAccounts = true) {
        Mailbox box(fx::root());
        box.save();
        QList<ExportItem> out;
        for (const Mailbox::Folder& f : box.folders()) {
            const QString acc = box.accounts().at(f.account).name;
            if (!bothAccounts && acc != "Lucru") continue;
            ExportItem item = exportItemOf(f, acc);
            item.title = f.pathText();
            item.count = box.messagesIn(f.id).size();
            item.selected =
                acc == "Lucru" && (f.pathText() == "Inbox" || f.pathText() == "Projects");
            out.append(item);
        }
        return out;
    }
    // The choice on screen for `shown`, with its year counts read (unless `faults` hold them).
    void open(const QList<ExportItem>& list, const QString& shown = "Lucru",
              bool waitCounts = true) {
        model->exportRun()->setExportItems(list);
        model->exportRun()->setActiveExportAcc(shown);
        model->setStep(Step::exportPick);
        show("import QtQuick\nimport Dovane.Ui\nExportView { width: 900; height: 700 }", 900, 700);
        if (waitCounts) {
            ASSERT_TRUE(countsRead());
        }
        settle();
    }
    bool countsRead() {
        return QTest::qWaitFor([&] { return !model->exportRun()->yearsReading(); }, 30000);
    }
    ExportChoiceState* choice() const { return root->findChild<ExportChoiceState*>("choice"); }
    QQuickItem* visible(const QString& name) const { return wf::first(root.get(), name); }
    QString text(const QString& name) const {
        QQuickItem* item = visible(name);
        return item ? item->property("text").toString() : QStringLiteral("(hidden)");
    }
    // Each shown folder row as "title: count", with " (dim)" for a dimmed count.
    QStringList folderRows() const {
        QStringList out;
        for (QQuickItem* row : wf::named(root.get(), "folderRow")) {
            QQuickItem* count = wf::first(row, "count");
            out << wf::first(row, "folderTitle")->property("text").toString() + ": " +
                       count->property("text").toString() + (count->opacity() < 1 ? " (dim)" : "");
        }
        return out;
    }
    void clickOn(const QString& name) {
        click(visible(name));
        settle();
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 30))};
    TimersDouble timers;
    platform::HomeFolderDouble home{testing_support::baseDir() + "/home"};
    platform::MountedVolumesDouble mounts{{}};
    platform::VolumeFactsDouble space;
    QStringList warnings_;
};

TEST_F(ExportChoiceScreen, FoldersOfTheShownAccountWithTabsBadgesAndTheStart) {
    QList<ExportItem> list = items();
    open(list);
    QQuickItem* tabs = visible("accountTabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(wf::showing(tabs, "On this Mac").size(), 1);
    EXPECT_EQ(text("header"), "Folders · " + QString::number(folderRows().size()));
    EXPECT_TRUE(folderRows().contains("Inbox: 3 messages"));
    EXPECT_TRUE(folderRows().contains("Projects: 1 message"));
    EXPECT_EQ(text("start"), "Export 4 messages");
    // The badge of "Lucru" counts its two ticked folders; the other account has none.
    QQuickItem* lucru = wf::first(tabs, "account-Lucru");
    EXPECT_EQ(wf::showing(lucru, "2").size(), 1);
    EXPECT_EQ(wf::first(wf::first(tabs, "account-Pe acest Mac"), "badge"), nullptr);

    // Ticks in another account count too; "None" clears only the shown account.
    click(wf::first(tabs, "account-Pe acest Mac"));
    ASSERT_TRUE(countsRead());
    settle();
    EXPECT_EQ(model->exportRun()->activeExportAcc(), "Pe acest Mac");
    // Showing the account read its year counts.
    for (const ExportItem& item : list)
        EXPECT_EQ(model->exportRun()->yearData().contains(item.id), true) << item.id.toStdString();
    clickOn("all");
    EXPECT_EQ(text("start"), "Export 5 messages");
    clickOn("none");
    EXPECT_EQ(text("start"), "Export 4 messages");
    EXPECT_TRUE(visible("start")->isEnabled());
    EXPECT_EQ(model->exportRun()->exportSelectedIn("Lucru"), 2);

    click(wf::first(tabs, "account-Lucru"));
    clickOn("none");
    EXPECT_EQ(text("start"), "Next");
    EXPECT_FALSE(visible("start")->isEnabled());
}

TEST_F(ExportChoiceScreen, OneAccountNamesItselfInTheHeaderAndHasNoTabs) {
    QList<ExportItem> local;
    for (ExportItem item : items())
        if (item.acc == "Pe acest Mac") local << item;
    open(local, "Pe acest Mac");
    EXPECT_EQ(visible("accountTabs"), nullptr);
    EXPECT_TRUE(text("header").startsWith("Folders · "));
    EXPECT_TRUE(text("header").endsWith(" · On this Mac"));

    // Nothing scanned: only the top hairline, and a start that cannot be pressed.
    model->exportRun()->setExportItems({});
    settle();
    EXPECT_EQ(text("header"), "Folders · 0");
    EXPECT_TRUE(folderRows().isEmpty());
    EXPECT_EQ(text("start"), "Next");
    EXPECT_FALSE(visible("start")->isEnabled());
}

TEST_F(ExportChoiceScreen, TheRangeCountsComeFromTheYearCounts) {
    open(items());
    ASSERT_NE(visible("yearsStrip"), nullptr);
    choice()->pickFrom(2024);
    settle();
    EXPECT_TRUE(folderRows().contains("Inbox: 2 messages"));
    EXPECT_TRUE(folderRows().contains("Projects: 0 messages (dim)"));
    EXPECT_EQ(text("start"), "Export 2 messages");
    EXPECT_EQ(visible("unknownNote"), nullptr);

    // A ticked folder of an account whose years were never read: whole counts and "Next".
    QList<ExportItem> list = model->exportRun()->exportItems();
    for (ExportItem& item : list)
        if (item.acc == "Pe acest Mac") item.selected = true;
    model->exportRun()->setExportItems(list);
    settle();
    EXPECT_NE(visible("unknownNote"), nullptr);
    EXPECT_EQ(text("start"), "Next");
    EXPECT_TRUE(visible("start")->isEnabled());

    // Every bound open again: whole folders, no note.
    choice()->pickFrom(0);
    settle();
    EXPECT_EQ(visible("unknownNote"), nullptr);
    EXPECT_EQ(text("start"), "Export 5 messages");
}

TEST_F(ExportChoiceScreen, ThePickersKeepTheRangeInOrder) {
    struct Case {
        const char* what;
        int from, to, year;
        bool first;
        int wantFrom, wantTo;
    };
    const Case cases[]{
        {"first after last moves last", 2020, 2022, 2024, true, 2024, 2024},
        {"first before last", 2020, 2022, 2021, true, 2021, 2022},
        {"first with open last", 0, 0, 2024, true, 2024, 0},
        {"earliest never moves last", 2020, 2022, 0, true, 0, 2022},
        {"last before first moves first", 2020, 2022, 2019, false, 2019, 2019},
        {"last after first", 2020, 2022, 2023, false, 2020, 2023},
        {"last with open first", 0, 0, 2019, false, 0, 2019},
        {"latest never moves first", 2020, 2022, 0, false, 2020, 0},
    };
    open(items(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->exportRun()->setExportFrom(c.from);
        model->exportRun()->setExportTo(c.to);
        c.first ? choice()->pickFrom(c.year) : choice()->pickTo(c.year);
        EXPECT_EQ(model->exportRun()->exportFrom(), c.wantFrom);
        EXPECT_EQ(model->exportRun()->exportTo(), c.wantTo);
    }
    // The pickers offer the open bound, then the counted years (and the bounds), newest first.
    model->exportRun()->setExportFrom(0);
    model->exportRun()->setExportTo(0);
    QStringList offered;
    for (const QVariant& entry : choice()->fromChoices())
        offered << entry.toMap().value("text").toString();
    EXPECT_EQ(offered, (QStringList{"Earliest", "2024", "2023"}));
    EXPECT_EQ(choice()->toChoices().first().toMap().value("text"), "Latest");
}

TEST_F(ExportChoiceScreen, TheYearsStripReadsFailsAndReadsAgain) {
    // Reading: an empty bar, the label without progress, and Skip.
    qputenv("DOVANE_FAULTS", "years\tdelay\t20000\n");
    open(items(), "Lucru", false);
    ASSERT_TRUE(model->exportRun()->yearsReading());
    EXPECT_EQ(wf::first(visible("yearsStrip"), "text")->property("text"),
              "Reading the dates of your messages…");
    EXPECT_EQ(wf::first(visible("yearsStrip"), "bar")->property("value"), 0.0);
    // Another account while the count runs starts no second count: once the running one is
    // stopped, nothing reads the newly shown account's folders.
    click(wf::first(visible("accountTabs"), "account-Pe acest Mac"));
    settle();
    EXPECT_EQ(model->exportRun()->activeExportAcc(), "Pe acest Mac");
    EXPECT_TRUE(model->exportRun()->yearsReading());
    QQuickItem* skip = wf::first(visible("yearsStrip"), "action");
    EXPECT_EQ(skip->property("text"), "Skip");
    click(skip);
    settle();
    EXPECT_FALSE(model->exportRun()->yearsReading());
    EXPECT_TRUE(model->exportRun()->yearData().isEmpty());
    EXPECT_EQ(visible("yearsStrip"), nullptr); // nothing was read: no room taken
    // With no count running, showing an account with uncounted folders starts one.
    click(wf::first(visible("accountTabs"), "account-Lucru"));
    settle();
    EXPECT_TRUE(model->exportRun()->yearsReading());
    click(wf::first(visible("yearsStrip"), "action"));
    settle();
    EXPECT_FALSE(model->exportRun()->yearsReading());

    // Failed: the warning and Retry, which reads the missing folders.
    qputenv("DOVANE_FAULTS", "years\trefuse\tother\n");
    model->exportRun()->startYearCounts(false);
    ASSERT_TRUE(countsRead());
    settle();
    ASSERT_TRUE(model->exportRun()->yearsFailed());
    EXPECT_TRUE(wf::first(visible("yearsStrip"), "text")
                    ->property("text")
                    .toString()
                    .startsWith("Could not read the dates"));
    QQuickItem* retry = wf::first(visible("yearsStrip"), "action");
    EXPECT_EQ(retry->property("text"), "Retry");
    qunsetenv("DOVANE_FAULTS");
    click(retry);
    ASSERT_TRUE(countsRead());
    settle();
    EXPECT_FALSE(model->exportRun()->yearsFailed());

    // Done: where the counts come from, and Read again, which reads every folder again.
    EXPECT_EQ(wf::first(visible("yearsStrip"), "text")->property("text"),
              "Years and counts come from the dates of your messages.");
    QQuickItem* again = wf::first(visible("yearsStrip"), "action");
    EXPECT_EQ(again->property("text"), "Read again");
    fx::message("work", "", "6.M6.h:2,", kSpring.addYears(1));
    click(again);
    ASSERT_TRUE(countsRead());
    settle();
    choice()->pickFrom(2024);
    settle();
    EXPECT_TRUE(folderRows().contains("Inbox: 3 messages"))
        << folderRows().join(", ").toStdString();

    // The other account's folders were never counted: its strip shows nothing. (Off the choice
    // step, so showing it starts no count.)
    model->setStep(Step::home);
    model->exportRun()->setActiveExportAcc("Pe acest Mac");
    settle();
    EXPECT_EQ(visible("yearsStrip"), nullptr);
}

TEST_F(ExportChoiceScreen, TheLabelModeReadsTheLabelsOnce) {
    {
        Mailbox box(fx::root());
        for (const Mailbox::Folder& f : box.folders())
            if (f.pathText() == "Inbox" && box.accounts().at(f.account).name == "Lucru")
                box.addCategory(box.messagesIn(f.id).first(), "clients");
        box.save();
    }
    open(items());
    click(visible("segment-1"));
    settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->exportRun()->catsLoading(); }, 30000));
    settle();
    EXPECT_EQ(visible("yearsStrip"), nullptr);
    EXPECT_EQ(visible("accountTabs"), nullptr);
    EXPECT_EQ(visible("folderList"), nullptr);
    EXPECT_EQ(text("labelHelp"),
              "Pick one or more labels. Searching in: On this Mac, Lucru. Messages are saved by "
              "account and folder, as in Outlook; the label only chooses which messages.");
    QList<QQuickItem*> rows = wf::named(root.get(), "labelRow");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(wf::first(rows.first(), "check")->property("text"), "clients");
    EXPECT_EQ(visible("slowNote"), nullptr);
    EXPECT_EQ(text("start"), "Next");
    EXPECT_FALSE(visible("start")->isEnabled());
    click(wf::first(rows.first(), "check"));
    settle();
    EXPECT_NE(visible("slowNote"), nullptr);
    EXPECT_TRUE(visible("start")->isEnabled());
    EXPECT_EQ(text("start"), "Next");

    // Back and forth: the filled list is not read again, and the tick stays.
    {
        Mailbox box(fx::root());
        for (const Mailbox::Folder& f : box.folders())
            if (f.pathText() == "Projects")
                box.addCategory(box.messagesIn(f.id).first(), "suppliers");
        box.save();
    }
    click(visible("segment-0"));
    settle();
    click(visible("segment-1"));
    settle();
    EXPECT_FALSE(model->exportRun()->catsLoading());
    rows = wf::named(root.get(), "labelRow");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(wf::first(rows.first(), "check")->property("checked").toBool());
}

TEST_F(ExportChoiceScreen, OwnLabelsComeFirstAndTheOthersUnderTheirCaption) {
    struct Case {
        QList<CatItem> cats;
        QStringList rows; // name, "+" for the tag, "|" before the caption
    };
    const Case cases[]{
        {{{"Tax 2023", true, false}, {"clients", true, false}}, {"Tax 2023+", "clients+"}},
        {{{"red", false, false}, {"blue", false, false}}, {"red", "blue"}},
        {{{"red", false, false}, {"Tax 2023", true, false}, {"blue", false, false}},
         {"Tax 2023+", "|red", "blue"}},
    };
    open(items(false));
    for (const Case& c : cases) {
        model->exportRun()->setCatItems(c.cats);
        choice()->setMode(1); // with labels there, none are read
        settle();
        EXPECT_FALSE(model->exportRun()->catsLoading());
        QStringList shown;
        for (QQuickItem* row : wf::named(root.get(), "labelRow"))
            shown << (wf::first(row, "otherCaption") ? "|" : "") +
                         wf::first(row, "check")->property("text").toString() +
                         (wf::first(row, "ownTag") ? "+" : "");
        EXPECT_EQ(shown, c.rows);
        EXPECT_EQ(visible("labelStatus"), nullptr);
    }
}

TEST_F(ExportChoiceScreen, StartEstimatesThenShowsTheDestinationStep) {
    space.mount(testing_support::baseDir(), {100'000'000'000, {}});
    open(items());
    clickOn("start");
    EXPECT_TRUE(model->exportRun()->estimating());
    EXPECT_EQ(model->step(), Step::working);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->step() == Step::exportWhere; }, 30000))
        << model->errorText().value_or("").toStdString();
    ASSERT_TRUE(model->exportRun()->exportEstimate().has_value());
    EXPECT_EQ(model->exportRun()->exportEstimate()->count, 4);
}

} // namespace
