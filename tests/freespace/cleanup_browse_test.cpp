// Choosing an export, listing its messages, searching them through the archive index and
// opening one, on real export folders; answers for an export no longer chosen are dropped.
#include "foundation/Texts.h"
#include "freespace/CleanupModel.h"
#include "platform/OffMain.h"
#include "platform/OpenPanelDouble.h"
#include "tests/freespace/PlanExport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace {

using Item = CleanupModel::Item;
using Section = CleanupModel::Section;

// Listing, searching and opening run on workers whose answers are posted back to the main thread,
// so a test sees a result only after waitFor or settle has run the event loop.
class Browse : public HomeTest {
protected:
    // The model is a member and outlives TearDown, so workers must finish and their posted answers
    // be delivered here, before it is destroyed.
    void TearDown() override {
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
    }
    // The slash at the end is needed: PlanExport joins the root and a message's relative path
    // without adding one.
    static QString root(const QString& name) {
        return testing_support::baseDir() + "/" + name + "/";
    }
    // An export of messages given by id, subject and received time.
    static CleanupModel::ExportRef exportOf(const QString& name,
                                            const QList<std::array<QString, 3>>& messages,
                                            bool withMeta = true) {
        PlanExport made(root(name));
        for (const auto& [id, subject, received] : messages) {
            // The path follows from the id alone, so id 3 becomes Work/Inbox/3.eml whatever its
            // subject; an empty received time makes an undated message.
            Cleanup::Meta m = PlanExport::meta(id);
            m.subject = subject;
            m.received = received;
            made.add(m);
        }
        made.write(withMeta);
        return {made.root(), name};
    }
    static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(condition, 60000);
    }
    // For tests that expect no change and so have no condition to wait for. Workers come first,
    // since events processed earlier would miss answers still to be posted. A failed ASSERT leaves
    // settle, not the test that called it.
    void settle() {
        ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        QCoreApplication::processEvents();
    }
    static QStringList paths(const QList<Item>& items) {
        QStringList out;
        for (const Item& i : items)
            out.append(i.path);
        return out;
    }
    CleanupModel model;
};

TEST_F(Browse, AChosenFolderGetsItsSlashAndAFolderWithoutManifestIsRefused) {
    platform::OpenPanelDouble panel;
    QDir().mkpath(root("Plain"));
    panel.answer = testing_support::baseDir() + "/Plain";
    model.chooseFolder();
    ASSERT_TRUE(waitFor([&] { return model.error().has_value(); }));
    EXPECT_EQ(model.error(), AT("cl.pick.notExport"));
    EXPECT_EQ(model.current(), std::nullopt);
    EXPECT_EQ(panel.messages, QStringList{AT("cl.pick.panel")});

    panel.answer = std::nullopt; // cancelled
    model.chooseFolder();
    settle();
    EXPECT_EQ(model.current(), std::nullopt);

    exportOf("Mine", {{"1", "Hello", "2020-01-01 10:00:00"}});
    // The panel's answer has no closing slash, yet the root the model keeps must have one; the
    // folder's own name becomes the export's name.
    panel.answer = testing_support::baseDir() + "/Mine";
    model.chooseFolder();
    ASSERT_TRUE(waitFor([&] { return !model.exports().isEmpty(); }));
    const CleanupModel::ExportRef chosen{root("Mine"), "Mine"};
    EXPECT_EQ(model.current(), chosen);
    EXPECT_EQ(model.exports(), QList<CleanupModel::ExportRef>{chosen});
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(Browse, ChoosingClearsTheListsAndLoadsOnlyOutsideTheFreeSection) {
    const auto ref = exportOf("A", {{"1", "One", "2020-01-01 10:00:00"}});
    // Each value is first set to something other than its empty state, so that choose has
    // something to clear. An empty hit list counts too: it means a search without hits, while
    // nullopt means no search.
    model.setItems({{"x.eml", "X", "", "", "", "", 0}});
    model.setHits(QList<Item>{});
    model.setQuery("invoice");
    model.setSelection({"x.eml"});
    model.setProYear(2020);
    model.choose(ref);
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_EQ(model.hits(), std::nullopt);
    EXPECT_EQ(model.query(), "");
    EXPECT_TRUE(model.selection().isEmpty());
    EXPECT_EQ(model.proYear(), std::nullopt); // the flow starts again
    settle();
    EXPECT_TRUE(model.items().isEmpty()); // the free section loads nothing
    EXPECT_FALSE(model.legacyExport());

    model.setSection(Section::archive);
    model.choose(ref);
    ASSERT_TRUE(waitFor([&] { return model.items().size() == 1; }));

    model.setStage(CleanupModel::Stage::running);
    // While a removal runs a choice is ignored. B is empty, so accepting it would show both in the
    // current export and in the item count.
    model.choose(exportOf("B", {}));
    EXPECT_EQ(model.current(), ref);
    EXPECT_EQ(model.items().size(), 1);
}

// Written in the order 1, 2, 3, 4 and expected as 3, 4, 2, 1: messages 2 and 4 share their time to
// the second, so the greater path, 4.eml, goes first.
TEST_F(Browse, ItemsAreNewestFirstThenByGreaterPathWithUndatedLast) {
    model.setSection(Section::archive);
    model.choose(exportOf("A", {{"1", "Undated", ""},
                                {"2", "Old b", "2019-03-04 05:06:07"},
                                {"3", "New", "2021-12-31 23:59:59"},
                                {"4", "Old a", "2019-03-04 05:06:07"}}));
    ASSERT_TRUE(waitFor([&] { return model.items().size() == 4; }));
    EXPECT_EQ(model.items(), (QList<Item>{
                                 {"Work/Inbox/3.eml", "New", "Inbox", "2021-12-31", "", "", 0},
                                 {"Work/Inbox/4.eml", "Old a", "Inbox", "2019-03-04", "", "", 0},
                                 {"Work/Inbox/2.eml", "Old b", "Inbox", "2019-03-04", "", "", 0},
                                 {"Work/Inbox/1.eml", "Undated", "Inbox", "", "", "", 0},
                             }));
}

TEST_F(Browse, AnExportWithoutMetadataIsListedFromItsManifest) {
    PlanExport made(root("Old"));
    // No message files exist behind these rows, so what is shown comes from the path: A/B/x.y.eml
    // loses only its last extension and gives subject x.y and folder A/B, while top.eml has no
    // folder. Without dates to sort by, the manifest's order stays.
    for (const QString& path : {"Inbox/123.eml", "top.eml", "A/B/x.y.eml"})
        made.addRow({path, 10, "00", ""});
    made.write(false);
    model.setSection(Section::archive);
    model.choose({made.root(), "Old"});
    ASSERT_TRUE(waitFor([&] { return model.items().size() == 3; }));
    EXPECT_TRUE(model.legacyExport());
    EXPECT_EQ(model.items(), (QList<Item>{{"Inbox/123.eml", "123", "Inbox", "", "", "", 0},
                                          {"top.eml", "top", "", "", "", "", 0},
                                          {"A/B/x.y.eml", "x.y", "A/B", "", "", "", 0}}));

    model.choose(exportOf("Broken", {}, false)); // no metadata, and a manifest of no row
    QFile::remove(root("Broken") + "MANIFEST.csv");
    // A left-over item makes the emptying visible: with neither metadata nor manifest the load
    // must replace it by an empty list and report no error.
    model.setItems({{"x.eml", "X", "", "", "", "", 0}});
    model.loadItems();
    settle();
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_EQ(model.error(), std::nullopt);
}

TEST_F(Browse, SearchShowsTheIndexProgressThenTheHits) {
    const auto ref = exportOf("A", {{"1", "Invoice March", "2020-01-01 10:00:00"},
                                    {"2", "Invoice April", "2020-02-01 10:00:00"},
                                    {"3", "Holiday", "2020-03-01 10:00:00"}});
    model.choose(ref);
    // Gathered over all the searches below: the first note must be 0/3, none of the three messages
    // indexed yet, and the last must be empty again.
    QStringList notes;
    QObject::connect(&model, &CleanupModel::indexNoteChanged, &model,
                     [&] { notes.append(model.indexNote()); });
    // The padded query shows that surrounding white space is ignored, and a word found nowhere
    // gives an empty list of hits rather than nullopt.
    const struct {
        const char* query;
        int hits;
    } cases[] = {{"invoice", 2}, {" holiday \n", 1}, {"nowhere", 0}};
    for (const auto& c : cases) {
        model.setQuery(c.query);
        model.search();
        // Busy is set before search returns, so the wait for it to fall cannot end too early.
        EXPECT_TRUE(model.busy()) << c.query;
        EXPECT_EQ(model.busyText(), AT("cl.busy.index"));
        ASSERT_TRUE(waitFor([&] { return !model.busy(); })) << c.query;
        ASSERT_TRUE(model.hits()) << c.query;
        EXPECT_EQ(model.hits()->size(), c.hits) << c.query;
        EXPECT_EQ(model.indexNote(), "");
    }
    ASSERT_GE(notes.size(), 2);
    EXPECT_EQ(notes.first(), "0/3");
    EXPECT_EQ(notes.last(), "");

    model.setQuery("invoice");
    model.search();
    ASSERT_TRUE(waitFor([&] { return !model.busy(); }));
    const QList<Item> hits = *model.hits();
    ASSERT_EQ(hits.size(), 2);
    const QStringList found = paths(hits);
    EXPECT_EQ(QSet<QString>(found.cbegin(), found.cend()),
              (QSet<QString>{"Work/Inbox/1.eml", "Work/Inbox/2.eml"}));
    EXPECT_TRUE(hits[0].subject.startsWith("Invoice"));
    EXPECT_EQ(hits[0].from, "a@example.org");

    // A blank query starts no search and takes back the earlier hits, leaving the state as it was
    // before any search.
    model.setQuery("   ");
    model.search();
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.hits(), std::nullopt);
}

TEST_F(Browse, AnswersForAnExportNoLongerChosenAreDropped) {
    const auto a = exportOf("A", {{"1", "Invoice", "2020-01-01 10:00:00"}});
    const auto b = exportOf("B", {{"2", "Other", "2020-01-01 10:00:00"}});
    model.setSection(Section::archive);
    model.choose(a);
    model.setQuery("invoice");
    model.search();
    model.view({"Work/Inbox/1.eml", "Invoice", "Inbox", "", "", "", 0});
    // In the free section choosing B loads nothing, so anything that turned up in the model
    // afterwards could only come from the listing, search or opening asked for A.
    model.setSection(Section::free);
    model.choose(b);
    settle();
    EXPECT_FALSE(model.busy());
    EXPECT_EQ(model.hits(), std::nullopt);
    EXPECT_TRUE(model.items().isEmpty());
    EXPECT_EQ(model.viewing(), std::nullopt);
}

TEST_F(Browse, OpeningAMessageGivesANewValueEachTimeOrTheReadError) {
    model.choose(exportOf("A", {{"1", "Hello there", "2020-01-01 10:00:00"}}));
    const Item item{"Work/Inbox/1.eml", "Hello there", "Inbox", "2020-01-01", "", "", 0};
    model.view(item);
    ASSERT_TRUE(waitFor([&] { return model.viewing().has_value(); }));
    const CleanupModel::ViewedMessage first = *model.viewing();
    EXPECT_EQ(first.root, root("A"));
    EXPECT_EQ(first.path, item.path);
    EXPECT_EQ(first.folder, "Inbox");
    EXPECT_EQ(first.message.subject, "Hello there");
    model.view(item);
    // The same message is opened again, so the new id is what tells the second opening from the
    // first.
    ASSERT_TRUE(waitFor([&] { return model.viewing()->id != first.id; }));

    // The second path leads back into the export and names a file that exists, so it must be
    // refused for stepping out of the root, not for a missing file.
    for (const QString& path : {"Work/Inbox/missing.eml", "../A/Work/Inbox/1.eml"}) {
        // Cleared each time, or the second pass would take the first one's error for its own.
        model.setError(std::nullopt);
        model.view({path, "", "", "", "", "", 0});
        ASSERT_TRUE(waitFor([&] { return model.error().has_value(); })) << path.toStdString();
        EXPECT_EQ(model.error(), AT("cl.err.read"));
        EXPECT_EQ(model.viewing()->path, item.path); // what was open stays open
    }
}

} // namespace
