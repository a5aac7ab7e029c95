// The archive window on the real archive model over export folders the test writes: showing it
// on one export and then another, closing it, the date popover's custom range and the keyboard
// between the search field and the list.
#include "foundation/Texts.h"
#include "freespace/CleanupFiles.h"
#include "freespace/RestoreReport.h"
#include "freespace/RestoreRun.h"
#include "platform/AlertsDouble.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/ui/ArchiveWindowScene.h"
#include "tests/ui/WindowFinder.h"
#include "ui/restore/RestoreScreenState.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

namespace wf = window_finder;
using archive_testing::message;
using archive_testing::writeExport;
using testing_support::waitUntil;

// Drives the window with synthetic mouse and key events and reads the outcome back through the
// model and the item tree. Indexing, searches and popovers finish later than the call that starts
// them, so the tests act, then poll with `waitUntil` before they check. The helpers use ASSERT,
// which leaves only the helper itself: a test that must stop there wraps the call in
// ASSERT_NO_FATAL_FAILURE.
class ArchiveWindowTest : public ArchiveWindowScene {
protected:
    ArchiveModel& am() { return archive->model(); }
    // Null until the first show, so the helpers that look into the window need `showOn` or
    // `archive->show()` before them.
    QQuickWindow* window() { return archive->window(); }

    // Shows the window on `root` and waits until its export is indexed and listed.
    void showOn(const QString& root, int rows) {
        archive->show(root);
        ASSERT_TRUE(window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
        // The root is compared as well as the count, since the rows of an export shown earlier
        // could have the same number. `rows` counts the rows listed, which for a large export is
        // one page and not every message.
        ASSERT_TRUE(waitUntil([&] {
            return am().current() && am().current()->root == root && !am().indexing() &&
                   !am().searching() && am().rows().size() == rows;
        })) << am().rows().size();
    }

    // Goes depth first through the visual children and takes the first visible match. `from`
    // itself is not tested, and null means the whole content of the window. With several items of
    // one name, such as the rows of a list, the first in child order wins.
    QQuickItem* find(const QString& name, QQuickItem* from = nullptr) {
        for (QQuickItem* child : (from ? from : window()->contentItem())->childItems()) {
            if (child->objectName() == name && child->isVisible()) return child;
            if (QQuickItem* found = find(name, child)) return found;
        }
        return nullptr;
    }
    // The popover's items are drawn in the window's overlay, away from the content.
    QQuickItem* findAnywhere(const QString& name) {
        // Follows QObject ownership instead of visual parents, which is how it gets to the
        // overlay. An item of a popover that is not open can turn up here too, so only a visible
        // one counts.
        for (QQuickItem* item : window()->findChildren<QQuickItem*>(name))
            if (item->isVisible()) return item;
        return nullptr;
    }
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        // The event goes to a point of the window, not to the item: an item of 80 by 24 at (100,
        // 40) is clicked at (140, 52). An item still moving, or covered by another, would not get
        // the click, so wait for the layout first.
        const QPointF centre = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
        QCoreApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window(), k, mods);
        QCoreApplication::processEvents();
    }
    void typeText(const char* text) {
        // One key click per byte, so this suits ASCII text only.
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window(), *c);
        QCoreApplication::processEvents();
    }
    // Chooses "All …" in the restore menu, as the user does: the menu's line.
    QString chooseRestoreAll() {
        click(find("restoreMenu"));
        QQuickItem* all = nullptr;
        // The menu opens over several turns of the event loop, so its line is awaited. If it does
        // not come, the failure is recorded here and the caller gets an empty string.
        EXPECT_TRUE(waitUntil([&] { return (all = findAnywhere("restoreAll")) != nullptr; }));
        if (!all) return {};
        // Read before the click, while the menu is certain to be open and the item alive.
        const QString line = all->property("text").toString();
        click(all);
        return line;
    }
    bool focused(const QString& name) {
        const QQuickItem* item = window()->activeFocusItem();
        return item && item->objectName() == name;
    }
    // Waits until every worker has ended and what each handed back has run, the work that
    // started included: whatever a step set off is over.
    void drain() {
        // Each round waits for the workers, then posts a marker to the main thread behind what
        // they handed back. Once the marker has run, those results have run too, but they may have
        // started new workers; in that case the round is repeated. The waits of zero milliseconds
        // only ask, so the main thread stays free to run the results between two polls.
        for (;;) {
            ASSERT_TRUE(
                waitUntil([] { return platform::waitForWorkers(std::chrono::milliseconds(0)); }));
            bool reached = false;
            platform::onMain([&reached] { reached = true; });
            ASSERT_TRUE(waitUntil([&] { return reached; }));
            if (platform::waitForWorkers(std::chrono::milliseconds(0))) return;
        }
    }
};

// Three messages a year apart in two folders, one with an attachment.
QString threeYears(const QString& name) {
    // The tests count on these values: "alpha" finds the first two, the year 2021 holds only the
    // second, and the third is found by neither. The number gives the file name, so message 2 is
    // Inbox/Clients/00002.eml.
    QList<archive_testing::Message> list = {
        message("Inbox", 1, "alpha report", "Tue, 3 Mar 2020 14:05:09 +0200"),
        message("Inbox/Clients", 2, "alpha minutes", "Tue, 1 Jun 2021 10:00:00 +0200"),
        message("Inbox", 3, "beta plan", "Fri, 9 Sep 2022 09:00:00 +0200")};
    // The only attachment of the three, so the attachments filter leaves one row.
    list[0].eml.attachment = "report.pdf";
    return writeExport(name, list);
}

TEST_F(ArchiveWindowTest, IsMadeOnFirstShowAndShowsTheEmptyStateWithoutExports) {
    // Before the first show the window pointer is null too, and a null argument must not pass for
    // the archive's window.
    EXPECT_FALSE(archive->owns(nullptr));
    archive->closeWindow(); // never made: nothing happens
    EXPECT_FALSE(window());

    archive->show();
    ASSERT_TRUE(window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    EXPECT_TRUE(archive->owns(window()));
    EXPECT_EQ(window()->size(), ArchiveWindow::size);
    EXPECT_EQ(window()->title(), "Dovane Archive");
    EXPECT_TRUE(waitUntil([&] { return find("pickExport") != nullptr; }));
    // Without an export the window offers to pick one in place of its regions, while the search
    // field stays.
    EXPECT_FALSE(find("regions"));
    EXPECT_TRUE(find("searchField"));
}

TEST_F(ArchiveWindowTest, ShowingAnotherExportResetsTheViewWhereTheWindowIs) {
    const QString a = threeYears("A");
    const QString b = writeExport("B", {message("Inbox", 1, "gamma")});
    showOn(a, 3);
    // Sets a filter on A that B must not inherit: three rows become one, and the clear chip
    // appears.
    click(find("attachmentsChip"));
    ASSERT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 1; }));
    EXPECT_TRUE(find("clearChip"));
    window()->resize(1000, 700);
    QQuickWindow* first = window();

    // The message of B has no attachment, so if the filter were kept the list would stay empty and
    // this wait would fail.
    showOn(b, 1);
    EXPECT_EQ(window(), first);
    EXPECT_EQ(window()->size(), QSize(1000, 700)); // showing never resizes
    EXPECT_FALSE(am().onlyAttachments());
    EXPECT_FALSE(find("clearChip"));

    // Closed and shown again: where it was, on the same export, indexing again.
    window()->close();
    EXPECT_FALSE(am().indexing());
    // Without a root, `show()` stays on the export shown last.
    archive->show();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->size(), QSize(1000, 700));
    EXPECT_TRUE(waitUntil([&] { return am().current() && am().current()->root == b; }));
}

TEST_F(ArchiveWindowTest, ClosingStopsTheBuildAndMovingTheShownFolderClosesIt) {
    const QString a = threeYears("A");
    showOn(a, 3);
    // The index of `showOn` is finished by now, so a new build is started to have one under way
    // when the window closes.
    am().startIndex();
    ASSERT_TRUE(am().indexing());
    archive->closeWindow();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(am().indexing());

    showOn(a, 3);
    // Closing is meant for the folder on show only: the root of another export leaves the window
    // open.
    archive->closeIfShowing(archive_testing::exportRoot("Other"));
    EXPECT_TRUE(window()->isVisible());
    // The same folder without its closing slash, through the model's door.
    Model::ArchiveDoor door = archive->door();
    door.closeIfShowing(a.chopped(1));
    EXPECT_FALSE(window()->isVisible());
    // Closed already: nothing more happens.
    door.closeIfShowing(a);
    EXPECT_FALSE(window()->isVisible());

    // Closed at once after showing, before the export is chosen: no build starts on the hidden
    // window.
    QSignalSpy indexing(&am(), &ArchiveModel::indexingChanged);
    archive->show(threeYears("B"));
    archive->closeWindow();
    // The export is chosen after `show()` has returned. Only when all of that work is over does a
    // count of zero mean that no build starts, and not that it is still to come.
    ASSERT_NO_FATAL_FAILURE(drain());
    // The hidden window still takes B as its export; only the build is left out.
    EXPECT_TRUE(am().shows(archive_testing::exportRoot("B")));
    EXPECT_EQ(indexing.size(), 0);
}

TEST_F(ArchiveWindowTest, AtItsLeastSizeEveryRegionIsWhole) {
    showOn(threeYears("A"), 3);
    // The list needs 320 and the reader 400, and the reader's right edge must lie inside the
    // window. In a window 900 wide, a reader of 400 that starts at 500 just fits; one that starts
    // at 501 is cut off.
    const auto whole = [&] {
        wf::settle(*window());
        QQuickItem* list = find("list");
        QQuickItem* reader = find("reader");
        if (!list || !reader) return false;
        const qreal right = reader->mapToScene({reader->width(), 0}).x();
        return list->width() >= 320 && reader->width() >= 400 && right <= window()->width();
    };
    // Goes through hiding the sidebar and showing it again. The least size is read after each
    // switch, because the least width depends on whether the sidebar is there.
    for (const bool sidebar : {true, false, true}) {
        SCOPED_TRACE(sidebar);
        am().setShowSidebar(sidebar);
        window()->resize(window()->minimumSize());
        EXPECT_EQ(window()->minimumHeight(), 540);
        EXPECT_GE(window()->minimumWidth(), 900);
        // A window system may resize the window a moment after it is asked.
        EXPECT_TRUE(waitUntil(whole)) << window()->width();
    }
    // The sidebar shown again on a window at the least width without it: the window widens.
    am().setShowSidebar(false);
    window()->resize(window()->minimumSize());
    am().setShowSidebar(true);
    EXPECT_TRUE(waitUntil(whole)) << window()->width();
}

TEST_F(ArchiveWindowTest, TheDatePopoversCustomRangeFiltersInEitherOrder) {
    showOn(threeYears("A"), 3);
    click(find("dateChip"));
    ASSERT_TRUE(waitUntil([&] { return findAnywhere("presetList") != nullptr; }));
    click(findAnywhere("presetCustom"));
    ASSERT_TRUE(waitUntil([&] { return findAnywhere("customRange") != nullptr; }));
    // The later day first: the range is the same.
    const auto type = [&](const QString& field, const char* digits) {
        QQuickItem* day = findAnywhere(field);
        ASSERT_TRUE(day);
        QQuickItem* text = nullptr;
        // The item that takes the text lies somewhere inside the day field; if several have this
        // name, the last one is used.
        for (QQuickItem* item : day->findChildren<QQuickItem*>("dayText"))
            text = item;
        ASSERT_TRUE(text);
        text->forceActiveFocus();
        // Selects what the field holds, so that the typed digits replace it instead of being added
        // to it.
        key(Qt::Key_A, Qt::ControlModifier);
        typeText(digits);
    };
    // Eight digits are year, month and day without separators: 20211231 is 31 December 2021.
    type("fromDay", "20211231");
    type("toDay", "20210101");
    EXPECT_EQ(am().preset(), ArchiveDatePreset::any); // no search before Apply
    click(findAnywhere("applyRange"));
    EXPECT_EQ(am().preset(), ArchiveDatePreset::custom);
    ASSERT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 1; }));
    // The range from 1 January to 31 December 2021 leaves out the messages of March 2020 and
    // September 2022 and keeps the one of 1 June 2021.
    EXPECT_EQ(am().rows().first().path, "Inbox/Clients/00002.eml");
    EXPECT_FALSE(findAnywhere("customRange"));

    // Opened again: the preset list, with the check on the custom range.
    click(find("dateChip"));
    ASSERT_TRUE(waitUntil([&] { return findAnywhere("presetList") != nullptr; }));
    QQuickItem* custom = findAnywhere("presetCustom");
    ASSERT_TRUE(custom);
    EXPECT_TRUE(custom->property("text").toString().startsWith("✓ "));
    // The preset list lies in the overlay, where a `find` from the window's content does not come,
    // so the search starts at the list itself.
    click(find("preset0", findAnywhere("presetList")));
    EXPECT_EQ(am().preset(), ArchiveDatePreset::any);
    EXPECT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 3; }));
}

TEST_F(ArchiveWindowTest, AChipOrMenuClickedAgainClosesItsPopover) {
    showOn(threeYears("A"), 3);
    for (const auto& [button, popover] :
         {std::pair{"dateChip", "datePopover"}, std::pair{"restoreMenu", "restorePopover"}}) {
        SCOPED_TRACE(button);
        // A popover is a QObject but not a visual item, so neither `find` nor `findAnywhere` can
        // return it. It exists before it is first opened.
        QObject* pop = window()->findChild<QObject*>(popover);
        ASSERT_TRUE(pop);
        const auto opened = [&] { return pop->property("opened").toBool(); };
        click(find(button));
        ASSERT_TRUE(waitUntil(opened));
        QSignalSpy closed(pop, SIGNAL(closed()));
        // Made once the popover is open, so the signal of that first opening is not counted. The
        // press on the button can close the popover as a click outside it, and the click that
        // follows could then open it again; a count above zero shows just that.
        QSignalSpy reopened(pop, SIGNAL(aboutToShow()));
        click(find(button));
        // Closed to the end of its exit, and not opened again on the way.
        ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
        EXPECT_EQ(reopened.count(), 0);
        EXPECT_FALSE(pop->property("visible").toBool());
        // A click elsewhere closes it too.
        click(find(button));
        ASSERT_TRUE(waitUntil(opened));
        // The result line stands for any place outside the popover and its button.
        click(find("resultLine"));
        EXPECT_TRUE(waitUntil([&] { return !pop->property("visible").toBool(); }));
    }
}

TEST_F(ArchiveWindowTest, TheKeyboardGoesFromTheFieldToTheListAndBack) {
    showOn(threeYears("A"), 3);
    ASSERT_TRUE(waitUntil([&] { return focused("searchField"); }));
    typeText("alpha");
    key(Qt::Key_Return); // searches at once, then the list takes the keys
    EXPECT_EQ(am().query(), "alpha");
    ASSERT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 2; }));
    // The keys go to the list only some time after Return. An arrow sent earlier would land in the
    // search field.
    ASSERT_TRUE(waitUntil([&] { return focused("keys"); }));
    key(Qt::Key_Down);
    // With nothing selected yet, the first Down selects the first row and does not skip to the
    // second.
    EXPECT_EQ(am().selectedPath(), QString::fromStdString(am().rows()[0].path));
    key(Qt::Key_Down);
    EXPECT_EQ(am().selectedPath(), QString::fromStdString(am().rows()[1].path));
    key(Qt::Key_Up);
    EXPECT_EQ(am().selectedPath(), QString::fromStdString(am().rows()[0].path));

    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(focused("searchField"));
    key(Qt::Key_Escape); // the text goes, and a new search lists everything
    EXPECT_EQ(am().query(), "");
    EXPECT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 3; }));
    key(Qt::Key_Escape); // empty: the list takes the keys
    EXPECT_TRUE(waitUntil([&] { return focused("keys"); }));
    // Closed and shown again, the window gives the keys to the field once more.
    archive->closeWindow();
    // The list had the keys when the window closed, so the field can only have them now because
    // showing the window gives them to it.
    archive->show();
    EXPECT_TRUE(waitUntil([&] { return focused("searchField"); }));
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return focused("keys"); }));

    EXPECT_TRUE(am().showSidebar());
    key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(am().showSidebar());
    EXPECT_FALSE(find("sidebar"));
}

TEST_F(ArchiveWindowTest, AClickedRowIsSelectedAndTheArrowsWorkAtOnce) {
    showOn(threeYears("A"), 3);
    QQuickItem* rowItem = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (rowItem = find("row")) != nullptr; }));
    click(rowItem);
    EXPECT_EQ(am().selectedPath(), rowItem->property("path").toString());
    ASSERT_TRUE(waitUntil([&] { return focused("keys"); }));
    // The arrow goes on from the clicked row: the first is selected, so one Down leads to the
    // second.
    key(Qt::Key_Down);
    EXPECT_EQ(am().selectedPath(), QString::fromStdString(am().rows()[1].path));
}

TEST_F(ArchiveWindowTest, EmptyListsSayWhy) {
    showOn(threeYears("A"), 3);
    am().setQuery("nothing-like-this");
    am().reload();
    // An empty list alone is not enough: while the search still runs, it need not be the final
    // answer.
    ASSERT_TRUE(waitUntil([&] { return !am().searching() && am().rows().isEmpty(); }));
    QQuickItem* text = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (text = find("emptyText")) != nullptr; }));
    EXPECT_EQ(text->property("text").toString(), "No messages match.");
}

TEST_F(ArchiveWindowTest, TheSidebarListsAFolderAndFoldsItsSubfolders) {
    showOn(threeYears("A"), 3);
    QQuickItem* sidebar = find("sidebar");
    ASSERT_TRUE(sidebar);
    // All folder rows share one object name, so the title tells them apart. The walk goes level by
    // level and skips hidden items with everything below them, so a row folded away gives null.
    const auto folderRow = [&](const QString& title) -> QQuickItem* {
        QList<QQuickItem*> todo = sidebar->childItems();
        while (!todo.isEmpty()) {
            QQuickItem* item = todo.takeFirst();
            if (!item->isVisible()) continue;
            if (item->objectName() == "folderRow" && item->property("title").toString() == title)
                return item;
            todo << item->childItems();
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return folderRow("Clients") != nullptr; }));
    wf::settle(*window()); // the rows in their places before the click
    click(folderRow("Clients"));
    // The row shows only the last part of the name, while the model keeps the full path in the
    // export.
    EXPECT_EQ(am().folder(), "Inbox/Clients");
    ASSERT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 1; }));

    // Folding its parent keeps the list on the chosen folder.
    QQuickItem* inbox = folderRow("Inbox");
    ASSERT_TRUE(inbox);
    // Searched from the Inbox row, since a search of the whole window would return the first
    // chevron of any folder.
    click(find("foldChevron", inbox));
    EXPECT_TRUE(am().collapsed().contains("Inbox"));
    EXPECT_TRUE(waitUntil([&] { return folderRow("Clients") == nullptr; }));
    EXPECT_EQ(am().folder(), "Inbox/Clients");

    click(find("allMessages"));
    // No folder set means all messages, which is not the same as a folder with an empty name.
    EXPECT_FALSE(am().folder());
    EXPECT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 3; }));
}

TEST_F(ArchiveWindowTest, TheReaderShowsTheMessageWithTheSearchWordsMarked) {
    QList<archive_testing::Message> list = {
        message("Inbox", 1, "alpha report", "Tue, 3 Mar 2020 14:05:09 +0200")};
    list[0].eml.body = "The alpha numbers are in.";
    showOn(writeExport("A", list), 1);
    ASSERT_TRUE(waitUntil([&] { return find("readerEmpty") != nullptr; }));

    am().setQuery("alpha");
    am().reload();
    ASSERT_TRUE(waitUntil([&] { return !am().searching() && am().rows().size() == 1; }));
    am().select(QString::fromStdString(am().rows()[0].path));
    QObject* sheet = nullptr;
    // The item can be there before its sheet is, so both are awaited. The pointer is kept to find
    // out later whether the reader still uses the same object.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* item = find("messageSheet");
        return item && (sheet = item->property("sheet").value<QObject*>()) != nullptr;
    }));
    const QString styled = sheet->property("styledText").toString();
    EXPECT_TRUE(styled.contains(">alpha</span>")) << styled.toStdString();
    // Only the word found is inside the span; the rest of the subject follows it as plain text.
    EXPECT_TRUE(sheet->property("styledSubject").toString().contains(">alpha</span> report"));
    EXPECT_TRUE(find("showInFinder"));

    // Other words: the same sheet, marked anew.
    am().setQuery("numbers");
    am().reload();
    ASSERT_TRUE(waitUntil([&] {
        return sheet->property("styledText").toString().contains(">numbers</span>") &&
               find("messageSheet");
    }));
    EXPECT_EQ(find("messageSheet")->property("sheet").value<QObject*>(), sheet);
    // The subject "alpha report" does not contain "numbers", so there is no marked version of it
    // and the property is empty.
    EXPECT_EQ(sheet->property("styledSubject").toString(), "");
}

TEST_F(ArchiveWindowTest, TheLocalAccountIsNamedAsEveryScreenNamesIt) {
    showOn(writeExport("Local", {message("Pe acest Mac/Inbox", 1, "local note")}), 1);
    const QString local = model->accLabel("Pe acest Mac");
    ASSERT_EQ(local, "On this Mac");
    // Some items carry their words in `text` and others in `title`; a property an item lacks adds
    // nothing. The parts are joined with a bar, so an account row followed by its Inbox row reads
    // "On this Mac|Inbox".
    const auto texts = [&](const QString& name) {
        QStringList out;
        for (QQuickItem* item : wf::named(window()->contentItem(), name))
            out << item->property("text").toString() + item->property("title").toString();
        return out.join('|');
    };
    // The statistics come separately from the rows that `showOn` waits for, and the summary needs
    // them.
    ASSERT_TRUE(waitUntil([&] { return am().stats().has_value() && find("folderLine"); }));
    EXPECT_TRUE(texts("summary").startsWith(local + " · 1 message"))
        << texts("summary").toStdString();
    EXPECT_TRUE(texts("folderRow").startsWith(local + "|")) << texts("folderRow").toStdString();
    EXPECT_EQ(texts("folderLine"), local + " › Inbox");
    QStringList card;
    for (QQuickItem* item : find("cardInfo")->childItems())
        card << item->property("text").toString();
    EXPECT_TRUE(card.contains(local)) << card.join('|').toStdString();
    // The reader's folder line.
    am().select(QString::fromStdString(am().rows()[0].path));
    QObject* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* item = find("messageSheet");
        return item && (sheet = item->property("sheet").value<QObject*>()) &&
               !sheet->property("lines").toList().isEmpty();
    }));
    // The folder is the last of the reader's head lines.
    EXPECT_EQ(sheet->property("lines").toList().last().toMap().value("value").toString(),
              local + " › Inbox");
    // Everything read above is put together, so the account's name on disk would be noticed in any
    // of these places, even beside the right label.
    const QString all = texts("summary") + texts("folderRow") + texts("folderLine") + card.join("");
    EXPECT_FALSE(all.contains("Pe acest Mac"));
}

TEST_F(ArchiveWindowTest, AMessageThatCannotBeReadSaysWhy) {
    const QString root = threeYears("A");
    showOn(root, 3);
    const QString path = QString::fromStdString(am().rows()[0].path);
    // Removed after indexing, so the row is still listed while its file is gone. Roots end with a
    // slash, which is why the path can simply be appended.
    ASSERT_TRUE(QFile::remove(root + path));
    am().select(path);
    QQuickItem* problem = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (problem = find("readerProblem")) != nullptr; }));
    EXPECT_TRUE(find("readerError"));
    EXPECT_EQ(problem->property("text").toString(), AT("ar.reader.why.file"));
}

// The three messages of the export "A" all restored on 1 March 2026, as its report says.
RestoreReport::Entry allRestored(const QString& root) {
    RestoreReport::Entry entry;
    entry.time = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    entry.total = entry.restored = 3;
    // The report is kept with the export, so tests save it before they show the window on that
    // root.
    EXPECT_TRUE(RestoreReport::save(root, entry));
    return entry;
}

TEST_F(ArchiveWindowTest, TheCardShowsTheExportAndItsLastRestore) {
    const QString root = threeYears("A");
    const RestoreReport::Entry entry = allRestored(root);
    showOn(root, 3);
    QQuickItem* report = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (report = find("restoreReport")) != nullptr; }));
    EXPECT_EQ(find("reportHeadline", report)->property("text").toString(),
              RestoreReport::headline(entry));
    EXPECT_TRUE(find("cardInfo"));

    click(find("cardFold"));
    EXPECT_FALSE(am().reportOpen());
    QQuickItem* folded = find("cardShort");
    ASSERT_TRUE(folded);
    EXPECT_TRUE(folded->property("text").toString().contains("3 messages"));
    EXPECT_FALSE(find("restoreReport"));
    // Shown again, the card opens.
    showOn(writeExport("B", {message("Inbox", 1, "gamma")}), 1);
    EXPECT_TRUE(am().reportOpen());
}

TEST_F(ArchiveWindowTest, BackInTheWindowTheCardTellsWhatCameAfterTheLastRestore) {
    const QString root = threeYears("A");
    allRestored(root);
    showOn(root, 3);
    ASSERT_TRUE(waitUntil([&] { return find("restoreReport") != nullptr; }));
    // Lets the reading that the first show set off come to an end, so that what the card does
    // later is due to the change made below and not to a late first read.
    ASSERT_TRUE(waitUntil([] { return platform::waitForWorkers(std::chrono::milliseconds(0)); }));

    // Meanwhile, in the main window, a removal took one of them out again.
    QQuickWindow elsewhere;
    elsewhere.show();
    elsewhere.requestActivate();
    ASSERT_TRUE(waitUntil([&] { return elsewhere.isActive(); }));
    Cleanup::LedgerRow removed;
    // The removal is on 2 March and the report on 1 March at 10:00, so the report no longer tells
    // how things stand, and the card must stop showing it.
    removed.batch = removed.time = QStringLiteral("2026-03-02 09:00:00");
    removed.status = Cleanup::Status::deleted;
    removed.meta.outlookID = QStringLiteral("7");
    ASSERT_TRUE(Cleanup::appendLedger(root, {removed}));
    window()->requestActivate();
    EXPECT_TRUE(waitUntil([&] { return !find("restoreReport"); }));
}

TEST_F(ArchiveWindowTest, TheCardTellsWhatCameAfterTheLastRestoreWhenTheRecordsChange) {
    const QString root = threeYears("A");
    RestoreReport::Entry entry;
    entry.time = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    entry.total = entry.restored = 3;
    ASSERT_TRUE(RestoreReport::save(root, entry));
    showOn(root, 3);
    ASSERT_TRUE(waitUntil([&] { return find("restoreReport") != nullptr; }));
    ASSERT_TRUE(waitUntil([] { return platform::waitForWorkers(std::chrono::milliseconds(0)); }));

    // The window stays in front while the main window's removal takes one of them out again
    // and a restore pass ends there.
    Cleanup::LedgerRow removed;
    removed.batch = removed.time = QStringLiteral("2026-03-02 09:00:00");
    removed.status = Cleanup::Status::deleted;
    removed.meta.outlookID = QStringLiteral("7");
    ASSERT_TRUE(Cleanup::appendLedger(root, {removed}));
    RestoreRun& run = RestoreRun::shared();
    run.setApp({[] { return false; }, [](bool) {}, [] {}});
    // The list of paths is empty, so the pass puts nothing back. It is started for its ending,
    // which is what makes the card read the records again while the window keeps the focus.
    ASSERT_TRUE(run.start(root, {}, 1));
    EXPECT_TRUE(waitUntil([&] { return !find("restoreReport"); }));
    EXPECT_TRUE(window()->isVisible());
    // The run is shared by the whole process: closing it and dropping the hooks lets the next test
    // find it idle.
    run.close();
    run.setApp({});
}

TEST_F(ArchiveWindowTest, RestoringAllIsConfirmedThenRunsInTheMainWindow) {
    // An export of an older program: no metadata, so nothing can go back.
    showOn(threeYears("A"), 3);
    platform::AlertsDouble alerts;
    RestoreRun& run = RestoreRun::shared();
    bool restoring = false;
    // The first function tells whether the program is busy with a task, and the second is told
    // when a restore begins and when it is closed. The third, taken from the archive's door, is
    // what gets the archive window out of the way here.
    run.setApp({[] { return false; }, [&](bool on) { restoring = on; }, archive->door().present});
    RestoreScreenState screen(run);
    EXPECT_EQ(screen.face(), RestoreScreenState::Nothing);

    EXPECT_EQ(chooseRestoreAll(), "All 3 messages in this list");
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown.isEmpty(); }));
    EXPECT_EQ(alerts.shown[0].title, "Restore 3 messages to Outlook?");
    // Cancel, the default: nothing starts.
    ASSERT_TRUE(alerts.answer({alerts.shown[0].buttons.indexOf("Cancel"), {}}));
    EXPECT_EQ(run.phase(), RestoreRun::Phase::idle);

    chooseRestoreAll();
    ASSERT_TRUE(waitUntil([&] { return alerts.shown.size() == 2; }));
    ASSERT_TRUE(alerts.answer({alerts.shown[1].buttons.indexOf("Restore"), {}}));
    ASSERT_TRUE(waitUntil([&] { return run.phase() == RestoreRun::Phase::finished; }));
    // Still on after the run has finished: it goes off only when the result is closed, as checked
    // below.
    EXPECT_TRUE(restoring);
    EXPECT_FALSE(window()->isVisible()); // out of the way of the main window
    EXPECT_EQ(screen.face(), RestoreScreenState::Result);
    EXPECT_TRUE(screen.resultText().contains("Not restored: 3"))
        << screen.resultText().toStdString();
    // All three failed, yet none is left over: a message that cannot go back is counted as not
    // restored and is not kept for another pass.
    EXPECT_EQ(screen.leftCount(), 0);
    screen.close();
    EXPECT_EQ(run.phase(), RestoreRun::Phase::idle);
    EXPECT_FALSE(restoring);
    // The hook holds a reference to the local `restoring`, so it must be gone before the test
    // returns.
    run.setApp({});
}

// The question writes the count of the menu's line, grouped as every screen groups it.
TEST_F(ArchiveWindowTest, TheRestoreQuestionCountsAsTheMenuDoes) {
    showOn(writeExport("Big", archive_testing::messages("Inbox", 1013, "note")),
           ArchiveModel::pageSize);
    platform::AlertsDouble alerts;
    // The list shows a single page, but the menu and the question count all 1,013 matches.
    EXPECT_EQ(chooseRestoreAll(), "All 1,013 messages in this list");
    ASSERT_TRUE(waitUntil([&] { return !alerts.shown.isEmpty(); }));
    EXPECT_EQ(alerts.shown[0].title, "Restore 1,013 messages to Outlook?");
    ASSERT_TRUE(alerts.answer({alerts.shown[0].buttons.indexOf("Cancel"), {}}));
}

TEST_F(ArchiveWindowTest, PathsCollectedOnOneExportAreNotRestoredOnAnother) {
    showOn(threeYears("A"), 3);
    platform::AlertsDouble alerts;
    RestoreRun& run = RestoreRun::shared();
    run.setApp({[] { return false; }, [](bool) {}, archive->door().present});
    // The two choices collect their paths differently, one from the whole list and one from the
    // selected message, and both must be tied to the export they came from.
    const struct {
        const char* item;
        int asked; // messages in the question
    } cases[] = {{"restoreAll", 3}, {"restoreThis", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The round before ended on B, so each one starts by going back to A, whose folder is
        // already written.
        showOn(archive_testing::exportRoot("A"), 3);
        // The choice "restoreThis" needs a selected message; "restoreAll" does not depend on it.
        am().select(QString::fromStdString(am().rows()[0].path));
        click(find("restoreMenu"));
        QQuickItem* choice = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (choice = findAnywhere(c.item)) != nullptr; }));
        // The alerts of earlier rounds stay in the list, so counts are relative: each round adds
        // the question and then the refusal.
        const qsizetype asked = alerts.shown.size();
        click(choice);
        ASSERT_TRUE(waitUntil([&] { return alerts.shown.size() == asked + 1; }));
        EXPECT_TRUE(alerts.shown.last().title.contains(QString::number(c.asked)));
        // The main window's archive row shows another export before the answer.
        showOn(writeExport("B", {message("Inbox", 1, "gamma")}), 1);
        // Paths are relative to the export, and both A and B have a first message in Inbox. By its
        // path alone, a message collected on A would pass for the one on B, so the export itself
        // has to be compared.
        ASSERT_TRUE(alerts.answer({alerts.shown.last().buttons.indexOf("Restore"), {}}));
        // Whatever the answer set off is over before the checks, so a restore started by mistake
        // could not slip in after them.
        ASSERT_NO_FATAL_FAILURE(drain());
        // Refused, and the user is told why.
        ASSERT_TRUE(waitUntil([&] { return alerts.shown.size() == asked + 2; }));
        EXPECT_EQ(alerts.shown.last().title, AT("ar.restore.refused"));
        EXPECT_EQ(alerts.shown.last().text, AT("ar.restore.refused.other"));
        ASSERT_TRUE(alerts.answer({0, {}}));
        EXPECT_EQ(run.phase(), RestoreRun::Phase::idle);
        EXPECT_TRUE(window()->isVisible());
    }
    run.setApp({});
}

TEST_F(ArchiveWindowTest, ARestoreThatFindsTheRunTakenSaysWhy) {
    platform::AlertsDouble alerts;
    RestoreRun& run = RestoreRun::shared();
    const QString root = threeYears("A");
    // Two ways for the run to be taken between question and answer: by another restore, or by a
    // task of the program. The first has to be noticed from the run itself, the second from the
    // busy hook.
    const struct {
        const char* name;
        std::function<void()> meanwhile; // while the question is open
    } cases[] = {
        {"another restore shows its result", [&] { ASSERT_TRUE(run.start(root, {}, 1)); }},
        {"the program runs a task",
         [&] {
             run.setApp({[] { return true; }, [](bool) {}, [] {}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case replaces the hooks with busy ones, so each round first puts back hooks
        // that report no task; the question has to be open before anything gets in the way.
        run.setApp({[] { return false; }, [](bool) {}, [] {}});
        showOn(root, 3);
        click(find("restoreMenu"));
        QQuickItem* all = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (all = findAnywhere("restoreAll")) != nullptr; }));
        const qsizetype asked = alerts.shown.size();
        click(all);
        ASSERT_TRUE(waitUntil([&] { return alerts.shown.size() == asked + 1; }));
        c.meanwhile();
        // Taken after the other work has begun, so that the last check can show that the refused
        // restore left it as it was.
        const RestoreRun::Phase phase = run.phase();
        ASSERT_TRUE(alerts.answer({alerts.shown.last().buttons.indexOf("Restore"), {}}));
        ASSERT_TRUE(waitUntil([&] { return alerts.shown.size() == asked + 2; }));
        EXPECT_EQ(alerts.shown.last().title, AT("ar.restore.refused"));
        EXPECT_EQ(alerts.shown.last().text, AT("ar.restore.refused.busy"));
        ASSERT_TRUE(alerts.answer({0, {}}));
        EXPECT_EQ(run.phase(), phase);
        // Frees the run that the first case has taken; the second case needs it idle, so that only
        // the busy hook can be the reason for its refusal.
        run.close();
    }
    run.setApp({});
}

} // namespace
