/*
 * Loads the real ExportPage into a QML engine over a real Model and checks what is drawn and what
 * a press does. SetUp fills the model, offers it to the engine, creates the page and only then
 * gives the page's ExportList the recording operations. Tests then change the model, look items up
 * by object name, and set off QML signals by name instead of moving a pointer. The outcome is read
 * from the items, from the model or from calls_. Warnings from the engine are gathered along the
 * way and fail the test at its end.
 */
#include "model/Model.h"
#include "tests/model/RecordingExportOps.h"
#include "tests/support/TestHome.h"
#include "ui/ModelSingleton.h"
#include "ui/exports/ExportList.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

using Kind = ExportState::Kind;

// Every item named `name` below `root`, through the visual tree (delegates and loaded items are
// not always QObject children of what holds them).
void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>& out) {
    // Parents come before their children and siblings keep their order, so the first hit is the
    // outermost one on its branch.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) out << child;
        collect(child, name, out);
    }
    // Some items hold their content outside their child items, and the walk above would miss what
    // lies in it. When the content is a direct child it has been walked already, and the check
    // keeps its items from being counted twice.
    if (auto* content = root->property("contentItem").value<QQuickItem*>())
        if (!root->childItems().contains(content)) collect(content, name, out);
}

// The export page on a real model, its controls found by their object names.
class ExportPageTest : public HomeTest {
protected:
    // All three exports belong to Work, so a test starts with one account and no pills. No states
    // are set, and tests that need chips or menus set them.
    void SetUp() override {
        HomeTest::SetUp();
        model_ = std::make_unique<Model>();
        model_->setMode(AppMode::advanced);
        model_->exports()->setLastExport(
            {"2026-03-10 09:00", 12, "Documents", "/x/Last", true, {"Work"}});
        model_->exports()->setEarlierExports(
            {{"2026-03-05 09:00", 20, "Stick", "/x/B/", true, {"Work"}},
             {"2026-03-01 09:00", 30, "Stick", "/x/C/", false, {"Work"}}});
        engine_.addImportPath(QStringLiteral("qrc:/"));
        // Comes before the page is created, because its bindings read the model as soon as they
        // are first evaluated.
        Ui::provideModel(engine_, *model_);
        // Connected before the page is created, so that warnings raised while it loads are caught
        // as well.
        QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& e : list)
                warnings_ << e.toString();
        });
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport Dovane.Ui\nExportPage { width: 900; height: 1400 }",
            QUrl(QStringLiteral("qrc:/export_page_test.qml")));
        // The cast gives null both when creation fails and when the result is not an item. The
        // assertion then prints the component's own errors, which would otherwise be lost.
        page_.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(page_) << component.errorString().toStdString();
        list_ = page_->findChild<ExportList*>(QStringLiteral("entries"));
        ASSERT_TRUE(list_);
        // The list is created by the page itself, so its operations can be replaced only now.
        // Without this, chips and menus would not be recorded in calls_.
        list_->setOps(recordingOps(calls_));
    }
    // A binding error in QML does not stop a test by itself. Checking the gathered warnings here
    // makes it fail whichever test caused it.
    void TearDown() override {
        EXPECT_TRUE(warnings_.isEmpty()) << warnings_.join('\n').toStdString();
    }

    // A null `in` means the whole page. Without the flush below, rows already taken out of the
    // list could still be counted, for instance after a pill narrows it to one export.
    QList<QQuickItem*> items(const QString& name, QQuickItem* in = nullptr) const {
        // Delegates of removed rows go at the next deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QQuickItem*> out;
        collect(in ? in : page_.get(), name, out);
        return out;
    }
    // The first match, or null when there is none, which tests use to tell that an item is absent.
    QQuickItem* item(const QString& name, QQuickItem* in = nullptr) const {
        return items(name, in).value(0);
    }
    // Every item of the page, whatever its name.
    QList<QQuickItem*> everything() const {
        // Walks child items with a stack instead of recursion. Unlike collect(), it does not
        // follow a content item held outside them.
        QList<QQuickItem*> out;
        QList<QQuickItem*> pending{page_.get()};
        while (!pending.isEmpty()) {
            QQuickItem* at = pending.takeLast();
            out << at;
            pending << at->childItems();
        }
        return out;
    }
    QQuickItem* card() const { return item(QStringLiteral("card")); }
    QList<QQuickItem*> rows() const { return items(QStringLiteral("row")); }
    // isVisible() is also false when a parent is hidden, so this asks whether the item can be
    // seen, not just its own flag. An item that does not exist counts as not shown.
    bool shown(const QString& name, QQuickItem* in = nullptr) const {
        QQuickItem* found = item(name, in);
        return found && found->isVisible();
    }

    // Destruction runs from the bottom up: the page goes first, then the engine it lives in, then
    // the model its bindings read. list_ belongs to the page and is not deleted here.
    QStringList calls_;
    QStringList warnings_;
    std::unique_ptr<Model> model_;
    QQmlEngine engine_;
    std::unique_ptr<QQuickItem> page_;
    ExportList* list_ = nullptr;
};

TEST_F(ExportPageTest, OneCardAndTheEarlierRows) {
    ASSERT_TRUE(card());
    EXPECT_EQ(rows().size(), 2);
    EXPECT_EQ(item("date", card())->property("text").toString(), "2026-03-10 09:00");
    EXPECT_EQ(item("lastExportCaption", card())->property("text").toString(), "Last export");
    EXPECT_TRUE(shown("lastLine"));
    EXPECT_EQ(item("title")->property("text").toString(), "Export your messages.");
}

// Chips grow by 3 % under the pointer: nothing that clips the list may cut one. The scroll bar
// shows only when the page does not fit.
TEST_F(ExportPageTest, AHoveredChipIsNeverClippedAndTheBarShowsOnlyWhenNeeded) {
    QQuickWindow window; // laid out as shown
    page_->setParentItem(window.contentItem());
    window.resize(900, 1400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QList<QQuickItem*> chips;
    for (QQuickItem* any : everything())
        if (any->objectName().startsWith("chip-")) chips << any;
    ASSERT_FALSE(chips.isEmpty());
    for (QQuickItem* chip : chips) {
        // Growing by 3 % about the centre adds 1.5 % on each side: a chip 100 wide gains 1.5 left
        // and right and becomes 103. Scene coordinates make it comparable with every item above
        // it.
        const QRectF grown = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()))
                                 .adjusted(-chip->width() * 0.015, -chip->height() * 0.015,
                                           chip->width() * 0.015, chip->height() * 0.015);
        // Every ancestor is looked at, not only the list, since any one that clips could cut the
        // chip.
        for (QQuickItem* up = chip->parentItem(); up; up = up->parentItem())
            if (up->clip())
                EXPECT_TRUE(up->mapRectToScene(up->boundingRect()).contains(grown))
                    << up->metaObject()->className();
    }
    // The class name of a type written in QML carries a generated ending, hence the comparison of
    // its beginning only. The first bar found decides, and having none counts as not shown.
    const auto barShown = [&] {
        for (QQuickItem* any : everything())
            if (QString(any->metaObject()->className()).startsWith("ThemedScrollBar"))
                return any->isVisible();
        return false;
    };
    EXPECT_FALSE(barShown()); // 1,400 high: everything fits
    page_->setHeight(300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(barShown());
    // The window is local to this test while the page belongs to the fixture, so the page is taken
    // out before the window is destroyed.
    page_->setParentItem(nullptr);
}

TEST_F(ExportPageTest, TheCheckingCardShowsABarAndCancelAndNoNote) {
    // The ok state comes first as the opposite case: note and verify chip shown, no bar. The
    // checking state then has to turn each of these round.
    model_->exports()->setVerifyNote(QStringLiteral("2 files are only online"));
    model_->exports()->setExportState(ExportState::of(Kind::ok));
    EXPECT_TRUE(shown("note", card()));
    EXPECT_FALSE(shown("bar", card()));
    EXPECT_TRUE(shown("chip-ex.verify", card()));

    model_->exports()->setExportState(ExportState::of(Kind::checking));
    model_->exports()->setVerifyProgress(0.5);
    EXPECT_TRUE(shown("bar", card()));
    EXPECT_DOUBLE_EQ(item("bar", card())->property("value").toDouble(), 0.5);
    EXPECT_FALSE(shown("note", card()));
    QQuickItem* cancel = item("chip-nav.cancel", card());
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->property("text").toString(), "Cancel");
    // The verify chip must be gone altogether, so the item itself is asked for. The menu button
    // may still exist, as long as it is not visible.
    EXPECT_FALSE(item("chip-ex.verify", card()));
    EXPECT_FALSE(shown("more", card()));
    // These signals are declared in QML and Qt Quick Controls, with no C++ type to point at:
    // the call is checked to have reached one.
    ASSERT_TRUE(QMetaObject::invokeMethod(cancel, "clicked"));
    EXPECT_EQ(calls_, QStringList{"cancelLast"});
}

TEST_F(ExportPageTest, MenusAreDisabledWhileAMoveRuns) {
    model_->exports()->setExportState(ExportState::of(Kind::ok));
    model_->exports()->setEarlierStates({{"/x/B/", ExportState::of(Kind::ok)}});
    // These pointers are used again after the busy text is set, so the test also relies on the
    // card and row staying the same items across that change.
    QQuickItem* cardMenu = item("more", card());
    QQuickItem* rowMenu = item("more", rows().value(0));
    ASSERT_TRUE(cardMenu && rowMenu);
    EXPECT_TRUE(cardMenu->isVisible() && rowMenu->isVisible());
    EXPECT_TRUE(cardMenu->isEnabled() && rowMenu->isEnabled());
    EXPECT_FALSE(shown("busyLine"));
    EXPECT_EQ(cardMenu->width(), 116 + 28); // the label box and its side padding
    // The menu entries are looked up as QObject descendants of their button, not through the
    // visual tree. Setting off "triggered" runs them without opening the menu.
    QObject* move = rowMenu->findChild<QObject*>(QStringLiteral("moveItem"));
    QObject* remove = cardMenu->findChild<QObject*>(QStringLiteral("deleteItem"));
    ASSERT_TRUE(move && remove);
    EXPECT_EQ(move->property("text").toString(), "Move to another location…");
    EXPECT_EQ(remove->property("text").toString(), "Delete this export…");
    ASSERT_TRUE(QMetaObject::invokeMethod(move, "triggered"));
    ASSERT_TRUE(QMetaObject::invokeMethod(remove, "triggered"));
    EXPECT_EQ(calls_, (QStringList{"move /x/B/", "remove /x/Last"}));

    // A running move disables both menus but leaves them in place.
    model_->exports()->setExportAdminBusy(QStringLiteral("Moving “B”…"));
    EXPECT_TRUE(shown("busyLine"));
    EXPECT_TRUE(cardMenu->isVisible() && rowMenu->isVisible());
    EXPECT_FALSE(cardMenu->isEnabled());
    EXPECT_FALSE(rowMenu->isEnabled());
}

TEST_F(ExportPageTest, PillsOnlyForTwoOrMoreAccounts) {
    EXPECT_FALSE(shown("pills"));
    // Replaces both earlier exports by one of Home, so that with Work from the last export there
    // are two accounts to choose from.
    model_->exports()->setEarlierExports(
        {{"2026-03-05 09:00", 20, "Stick", "/x/B/", true, {"Home"}}});
    EXPECT_TRUE(shown("pills"));
    QQuickItem* home = item("pill-Home");
    ASSERT_TRUE(home);
    ASSERT_TRUE(QMetaObject::invokeMethod(home, "clicked"));
    EXPECT_EQ(model_->exports()->exportAcc(), "Home");
    EXPECT_FALSE(card()); // the last export belongs to the other account
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(item("pills")->property("active").toString(), "Home");
}

TEST_F(ExportPageTest, TheLocalAccountsPillShowsItsOwnName) {
    model_->exports()->setEarlierExports(
        {{"2026-03-05 09:00", 20, "Stick", "/x/B/", true, {"Pe acest Mac"}}});
    // The object name carries the account's engine name, while the label inside carries the
    // translated one. Looking for "pill-On this Mac" would find nothing.
    QQuickItem* local = item("pill-Pe acest Mac");
    ASSERT_TRUE(local);
    EXPECT_EQ(item("pillName", local)->property("text").toString(), "On this Mac");
    EXPECT_EQ(item("pillName", item("pill-Work"))->property("text").toString(), "Work");
    // Chosen, it still stands for the account by its engine name.
    ASSERT_TRUE(QMetaObject::invokeMethod(local, "clicked"));
    EXPECT_EQ(model_->exports()->exportAcc(), "Pe acest Mac");
}

TEST_F(ExportPageTest, TheLastExportLineFollowsTheMode) {
    model_->setMode(AppMode::standard);
    EXPECT_FALSE(shown("lastLine"));
    // Standard mode hides the line only while there is an export to speak of. With both records
    // emptied it returns to say there is none, and the card disappears.
    model_->exports()->setLastExport({});
    model_->exports()->setEarlierExports({});
    EXPECT_TRUE(shown("lastLine"));
    EXPECT_EQ(item("lastLine")->property("text").toString(), "No export yet");
    EXPECT_FALSE(card());
}

} // namespace
