// Which export the archive shows: prepare on each showing of the window, choosing another
// export, opening a folder by hand, the list of known exports and the last restore report.
#include "export/AddedExports.h"
#include "export/ExportLocationsRecord.h"
#include "foundation/Paths.h"
#include "foundation/Texts.h"
#include "platform/AlertsDouble.h"
#include "platform/OpenPanelDouble.h"
#include "tests/archive/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace archive_testing;
using ExportRef = ArchiveModel::ExportRef;
using testing_support::waitUntil;

// An export the program knows (added by hand), named with its time stamp.
QString knownExport(const QString& stamp, const QList<Message>& list) {
    // The root from writeExport ends in "/", which is why the tests cut one character with
    // chopped(1) where they need the bare folder path.
    const QString root = writeExport("Dovane-Export_" + stamp, list);
    // EXPECT and not ASSERT, because the bare return inside ASSERT does not compile in a function
    // that returns a value. A wrong result is still recorded as a failure.
    EXPECT_EQ(AddedExports::add(root, {}).kind, AddedExports::Result::Kind::added);
    return root;
}

// The title expected for a stamped folder. "Dovane-Export_2024-05-02_1015" has the stamp
// "2024-05-02_1015", whose pieces at 0, 5, 8, 11 and 13 make "2024-05-02 10:15 · ", followed by
// the whole folder name. A name without such a stamp does not fit these offsets.
QString title(const QString& root) {
    const QString name = QDir(root).dirName();
    // Takes all that follows the first underscore. The second one, between day and time, stays in
    // the text, so the hour begins at 11.
    const QString stamp = name.section(u'_', 1);
    return QStringLiteral("%1-%2-%3 %4:%5 · ")
               .arg(stamp.mid(0, 4), stamp.mid(5, 2), stamp.mid(8, 2), stamp.mid(11, 2),
                    stamp.mid(13, 2)) +
           name;
}

// Keeps the order of the list, so one comparison checks both which exports are listed and how they
// are sorted.
QStringList roots(const QList<ExportRef>& refs) {
    QStringList out;
    for (const ExportRef& r : refs)
        out.append(r.root);
    return out;
}

class ExportChoice : public ArchiveTest {
protected:
    // A folder, a custom range of the first row's day and a collapsed folder, the list searched
    // again with them, and the first row selected and read, as a user leaves them.
    void narrowDown() {
        // Needs a list that already has rows. The day is read before the filters below are set,
        // from the row that is first at that moment.
        const QDateTime day = QDateTime::fromSecsSinceEpoch(qint64(model->rows().value(0).ts));
        model->setFolder("Work/Inbox");
        model->setPreset(ArchiveDatePreset::custom);
        // One moment serves as both ends of the range; the check for rows after the search makes
        // sure that this still takes in a message.
        model->setCustomFrom(day);
        model->setCustomTo(day);
        model->setCollapsed({"Work"});
        model->reload();
        // A failed ASSERT leaves this helper but not the test that called it, which runs on with
        // the failure recorded.
        ASSERT_TRUE(waitUntil([&] { return !model->searching(); }));
        ASSERT_FALSE(model->rows().isEmpty());
        // The path comes from the narrowed list, so the message selected is one that the filters
        // let through.
        model->select(paths(model->rows()).value(0));
        ASSERT_TRUE(waitUntil([&] { return model->loaded().has_value(); }));
    }
};

// The exports are added as older, newest, middle, so the expected order can be neither the order
// of adding nor its reverse. The message counts 2, 3 and 1 differ, so three rows also tell whose
// messages were indexed.
TEST_F(ExportChoice, FirstShowingTakesTheNewestKnownExport) {
    const QString older = knownExport("2024-01-02_0900", messages("Work/Inbox", 2, "Older"));
    const QString newest = knownExport("2024-05-02_1015", messages("Work/Inbox", 3, "Newest"));
    const QString middle = knownExport("2024-03-02_1200", messages("Work/Inbox", 1, "Middle"));
    model->prepare(std::nullopt);
    // Both conditions matter: with no current export yet, the model may well be idle before
    // prepare has got going.
    ASSERT_TRUE(waitUntil([&] { return model->current() && idle(); }));
    EXPECT_EQ(model->current(), (ExportRef{newest, title(newest)}));
    EXPECT_EQ(roots(model->exports()), (QStringList{newest, middle, older}));
    EXPECT_EQ(model->rows().size(), 3);
    EXPECT_EQ(model->stats()->count, 3);
    EXPECT_TRUE(model->reportOpen());
}

TEST_F(ExportChoice, NothingKnownLeavesTheEmptyState) {
    model->prepare(std::nullopt);
    // No change is expected, so there is no condition to wait for. Events run for a fixed time
    // instead, which lets an export chosen late show up before the checks.
    testing_support::runEventsFor(200);
    EXPECT_EQ(model->current(), std::nullopt);
    EXPECT_TRUE(model->exports().isEmpty());
    EXPECT_FALSE(model->indexing());
}

TEST_F(ExportChoice, TheSameExportWithoutAQueryKeepsEverything) {
    const QString root = knownExport("2024-05-02_1015", messages("Work/Inbox", 5, "Kept"));
    open(root);
    search("Kept");
    narrowDown();
    const QList<MailIndex::Row> rows = model->rows();
    const auto loaded = model->loaded();
    // Closed here, so that finding it open afterwards proves that prepare opened it again.
    model->setReportOpen(false);

    // Created after the first indexing, so it counts just the changes that follow. Two of them,
    // the start and the end, show that prepare indexed the export again; idle alone might hold
    // before that work begins.
    QSignalSpy builds(model.get(), &ArchiveModel::indexingChanged);
    model->prepare(root.chopped(1)); // without its trailing "/"
    ASSERT_TRUE(waitUntil([&] { return builds.size() == 2 && idle(); }));
    EXPECT_TRUE(model->reportOpen());
    EXPECT_EQ(model->query(), "Kept");
    EXPECT_EQ(model->folder(), "Work/Inbox");
    EXPECT_EQ(model->preset(), ArchiveDatePreset::custom);
    EXPECT_EQ(model->collapsed(), QSet<QString>{"Work"});
    // Nothing is selected after prepare, so the message must have stayed loaded while the export
    // was indexed again.
    EXPECT_EQ(model->loaded(), loaded);
    EXPECT_EQ(model->rows(), rows);
}

TEST_F(ExportChoice, TheSameExportWithAQueryIsChosenAgainAndSearched) {
    // One message holds alpha and two hold beta. The search before narrowDown finds the alpha one,
    // so the two rows at the end cannot be left over from it.
    const QList<Message> list = {message("Work/Inbox", 1, "alpha one"),
                                 message("Work/Inbox", 2, "beta two"),
                                 message("Work/Inbox", 3, "beta three")};
    const QString root = knownExport("2024-05-02_1015", list);
    open(root);
    search("alpha");
    narrowDown();
    model->prepare(root, "beta");
    // The wait names the new query as well, because idle could still hold from the search for
    // alpha.
    ASSERT_TRUE(waitUntil([&] { return model->activeQuery() == "beta" && idle(); }));
    EXPECT_EQ(model->query(), "beta");
    // The query makes the difference: the same root without one keeps folder, range and message,
    // while here they are all cleared.
    EXPECT_EQ(model->folder(), std::nullopt);
    EXPECT_EQ(model->preset(), ArchiveDatePreset::any);
    EXPECT_FALSE(model->onlyAttachments());
    EXPECT_EQ(model->selectedPath(), std::nullopt);
    EXPECT_EQ(model->loaded(), std::nullopt);
    EXPECT_EQ(model->rows().size(), 2);
    EXPECT_EQ(model->terms(), QStringList{"beta"});
}

TEST_F(ExportChoice, AnUnknownRootIsAddedAtTheFrontUnderItsFolderName) {
    const QString known = knownExport("2024-05-02_1015", messages("Work/Inbox", 1, "Known"));
    // The folder name has no stamp to build a title from, and the export is not added to the known
    // ones. The last argument leaves out its manifest.
    const QString other = writeExport("By hand", messages("Home/Inbox", 2, "Other"), false);
    open(other.chopped(1));
    EXPECT_EQ(model->current(), (ExportRef{other, "By hand"}));
    // The unknown export stands before the known one although its name gives no date to sort by.
    EXPECT_EQ(roots(model->exports()), (QStringList{other, known}));
    EXPECT_EQ(model->rows().size(), 2);
}

TEST_F(ExportChoice, ChoosingAnotherExportClearsItsViewButNotTheCustomRange) {
    const QString first = knownExport("2024-05-02_1015", messages("Work/Inbox", 4, "First"));
    // The older stamp puts this export at place 1 of the list and the first at place 0, which both
    // calls of choose below rely on.
    const QString second = knownExport("2024-03-02_1015", messages("Home/Inbox", 2, "Second"));
    open(first);
    search("First");
    narrowDown();
    // Set after narrowDown, so that the search in there, which has to find a message, runs without
    // this filter.
    model->setOnlyAttachments(true);
    const QDateTime from = model->customFrom();
    const QDateTime to = model->customTo();
    model->setShowSidebar(false);
    // With false the query is dropped too. The checks up to the next wait run without a return to
    // the event loop, so choose itself must clear the view and not leave it to the new index.
    model->choose(model->exports().value(1), false);
    EXPECT_EQ(model->current()->root, second);
    EXPECT_EQ(model->query(), "");
    EXPECT_EQ(model->folder(), std::nullopt);
    EXPECT_EQ(model->preset(), ArchiveDatePreset::any);
    EXPECT_FALSE(model->onlyAttachments());
    EXPECT_TRUE(model->rows().isEmpty());
    EXPECT_EQ(model->stats(), std::nullopt);
    EXPECT_EQ(model->selectedPath(), std::nullopt);
    EXPECT_EQ(model->loaded(), std::nullopt);
    EXPECT_TRUE(model->collapsed().isEmpty());
    // The preset is back at any, yet the two ends of the custom range keep the values read before
    // the switch.
    EXPECT_EQ(model->customFrom(), from);
    EXPECT_EQ(model->customTo(), to);
    EXPECT_FALSE(model->showSidebar());
    // Events run again from here and bring in the two messages of Home/Inbox, which the earlier
    // folder Work/Inbox would have hidden.
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(model->rows().size(), 2);

    // Keeping the query: the text stays, the rest is cleared all the same.
    search("Second");
    model->setFolder("Home");
    model->choose(model->exports().value(0), true);
    EXPECT_EQ(model->query(), "Second");
    EXPECT_EQ(model->folder(), std::nullopt);
}

TEST_F(ExportChoice, AFolderOpenedByHandIsAcceptedByItsFirstMessageFile) {
    platform::OpenPanelDouble panel;
    platform::AlertsDouble alerts;
    struct Case {
        const char* name;
        QString relative; // the only file in the folder
        bool accepted;
    };
    // An accepted case has to come first: the refused ones look at the current export, which has
    // no value until a folder was accepted. The table also fixes that ".EML" does not count as a
    // message file and that hidden folders are looked into.
    const Case cases[] = {
        {"a message two folders down", "Acc/Inbox/1.eml", true},
        {"a manifest", "MANIFEST.csv", true},
        {"the extension in capitals", "Acc/1.EML", false},
        {"a hidden message file", ".hidden/deeper/2.eml", true},
        {"no message at all", "notes/readme.txt", false},
    };
    int refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is named after the case, so the case name is also the title expected for it.
        const QString folder = testing_support::baseDir() + "/picked/" + c.name;
        testing_support::writeFile(folder + u'/' + c.relative, Eml().text().c_str());
        panel.answer = folder;
        model->openOtherExport();
        if (c.accepted) {
            ASSERT_TRUE(waitUntil(
                [&] { return model->current() && model->current()->root == folder + u'/'; }));
            EXPECT_EQ(model->exports().value(0), (ExportRef{folder + u'/', c.name}));
        } else {
            // The list of shown alerts grows over the whole loop, so the wait counts refusals: 1
            // after the capitals, 2 after the text file.
            ++refused;
            ASSERT_TRUE(waitUntil([&] { return alerts.shown.size() == refused; }));
            EXPECT_EQ(alerts.shown.last().title, AT("ar.pick.bad.title"));
            EXPECT_EQ(alerts.shown.last().text, AT("ar.pick.bad.text"));
            EXPECT_EQ(alerts.shown.last().buttons, QStringList{AT("nav.ok")});
            // Index 0 is the one button, OK. Answering here leaves no alert open when the next
            // folder is picked.
            ASSERT_TRUE(alerts.answer({0, {}}));
            EXPECT_NE(model->current()->root, folder + u'/');
        }
    }
    EXPECT_EQ(panel.messages.value(0), AT("ar.pick.msg"));

    // A cancelled panel changes nothing.
    const auto before = model->current();
    // An answer without a value stands for the cancelled panel.
    panel.answer = std::nullopt;
    model->openOtherExport();
    testing_support::runEventsFor(100);
    EXPECT_EQ(model->current(), before);
}

TEST_F(ExportChoice, OpeningAKnownExportByHandKeepsItsEntry) {
    platform::OpenPanelDouble panel;
    const QString older = knownExport("2024-01-02_0900", messages("Work/Inbox", 1, "Older"));
    const QString newest = knownExport("2024-05-02_1015", messages("Work/Inbox", 1, "Newest"));
    open(newest);
    panel.answer = older.chopped(1);
    model->openOtherExport();
    ASSERT_TRUE(waitUntil([&] { return model->current()->root == older && idle(); }));
    // The stamped title and the second place both stay. A root treated as unknown would have gone
    // to the front under its bare folder name.
    EXPECT_EQ(model->current()->title, title(older));
    EXPECT_EQ(roots(model->exports()), (QStringList{newest, older}));
}

TEST_F(ExportChoice, TheCurrentExportStaysListedWhenTheProgramForgetsIt) {
    const QString older = knownExport("2024-01-02_0900", messages("Work/Inbox", 1, "Older"));
    const QString newer = knownExport("2024-05-02_1015", messages("Work/Inbox", 1, "Newer"));
    // The older export is made the current one because sorting puts it last; when it comes first
    // later on, sorting cannot be the reason.
    open(older);
    ASSERT_EQ(roots(model->exports()), (QStringList{newer, older}));
    // Only the newer export is known any more.
    ASSERT_TRUE(QFile::remove(Paths::addedExports()));
    // With the file removed both exports are forgotten, and this call writes it anew with a single
    // entry.
    ASSERT_EQ(AddedExports::add(newer, {}).kind, AddedExports::Result::Kind::added);
    model->refreshExports();
    // Before the refresh the newer export was at place 0, so this condition cannot hold too early.
    ASSERT_TRUE(waitUntil([&] { return roots(model->exports()).value(0) == older; }));
    EXPECT_EQ(roots(model->exports()), (QStringList{older, newer}));
    EXPECT_EQ(model->exports().value(0), *model->current());
}

TEST_F(ExportChoice, ShowingAgainFollowsTheExportMovedOrForgotten) {
    const QString older = knownExport("2024-01-02_0900", messages("Work/Inbox", 2, "Older"));
    const QString newer = knownExport("2024-05-02_1015", messages("Work/Inbox", 1, "Newer"));
    open(older, QStringLiteral("Older"));
    ASSERT_EQ(model->rows().size(), 2);

    // Moved by the program: the same export at its new place, the search kept, its messages read.
    const QString moved = exportRoot("Elsewhere");
    ASSERT_TRUE(QDir().rename(older.chopped(1), moved.chopped(1)));
    // The record is what tells the archive where the folder went, since prepare is given no root
    // below.
    ASSERT_TRUE(ExportLocations::record("move", older.chopped(1), moved.chopped(1)));
    model->prepare(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return model->root() == moved && idle(); }));
    EXPECT_EQ(model->query(), "Older");
    ASSERT_EQ(model->rows().size(), 2);
    // Rows could still come from an index built earlier. Reading a message proves that its file is
    // looked up beneath the new root.
    model->select(paths(model->rows()).value(0));
    ASSERT_TRUE(waitUntil([&] { return model->loaded().has_value(); }));

    // Forgotten (deleted through the program): the newest export known, then none.
    ASSERT_TRUE(ExportLocations::record("forget", moved.chopped(1)));
    // The folder still lies on the disk at its new place; the record alone makes the archive let
    // go of it.
    model->prepare(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return model->root() == newer && idle(); }));
    // Following a moved export kept the query, while changing to a different export clears it.
    EXPECT_EQ(model->query(), "");
    ASSERT_TRUE(ExportLocations::record("forget", newer.chopped(1)));
    model->prepare(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !model->current(); }));
    EXPECT_TRUE(model->rows().isEmpty());
    EXPECT_FALSE(model->selectedPath());
    EXPECT_FALSE(model->indexing());
}

TEST_F(ExportChoice, ShowingAgainFollowsTheExportMovedAwayAndBackByHand) {
    const QString root = knownExport("2024-05-02_1015", messages("Work/Inbox", 2, "Mine"));
    const QString aside = exportRoot("Aside");
    open(root);
    const QStringList listed = paths(model->rows());
    ASSERT_EQ(listed.size(), 2);

    // Moved away in the file manager while the window was hidden: still listed, and a message
    // says its folder is gone.
    model->hide();
    // No record is written this time, unlike a move by the program, so the archive has no word of
    // the new place and stays with the old root.
    ASSERT_TRUE(QDir().rename(root.chopped(1), aside.chopped(1)));
    model->prepare(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(model->root(), root);
    // The rows stand although their files are out of reach; the failure shows when a message is
    // selected.
    EXPECT_EQ(paths(model->rows()), listed);
    model->select(listed.value(0));
    ASSERT_TRUE(waitUntil([&] { return model->readError(); }));
    EXPECT_EQ(model->readProblem(), AT("ar.reader.why.folder", {{"p", root}}));

    // Moved back: readable again on the next showing, without opening it by hand.
    model->hide();
    ASSERT_TRUE(QDir().rename(aside.chopped(1), root.chopped(1)));
    model->prepare(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    EXPECT_EQ(model->root(), root);
    EXPECT_EQ(paths(model->rows()), listed);
    EXPECT_EQ(model->stats()->count, 2);
    // The other message is selected, so nothing from the failed read of the first can pass for a
    // success.
    model->select(listed.value(1));
    ASSERT_TRUE(waitUntil([&] { return model->loaded().has_value(); }));
    EXPECT_FALSE(model->readError());
    EXPECT_EQ(model->readProblem(), "");
}

TEST_F(ExportChoice, TheRestoreReportOfTheCurrentExport) {
    const QString first = knownExport("2024-05-02_1015", messages("Work/Inbox", 1, "First"));
    const QString second = knownExport("2024-03-02_1015", messages("Work/Inbox", 1, "Second"));
    RestoreReport::Entry entry;
    entry.time = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
    entry.total = entry.restored = 1;
    ASSERT_TRUE(RestoreReport::save(first, entry));
    open(first);
    // The report may arrive after open has returned, so it gets a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return model->restoreReport().has_value(); }));
    EXPECT_EQ(model->restoreReport()->restored, 1);
    EXPECT_EQ(model->restoreReport()->time, entry.time);
    model->choose(model->exports().value(1), false);
    EXPECT_EQ(model->current()->root, second);
    // Checked at once, because choose must drop the old report, and again after some events,
    // because a late answer for the first export could bring it back.
    EXPECT_EQ(model->restoreReport(), std::nullopt);
    testing_support::runEventsFor(200);
    EXPECT_EQ(model->restoreReport(), std::nullopt);
}

} // namespace
