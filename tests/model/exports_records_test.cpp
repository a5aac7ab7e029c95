/*
 * Covers the lists kept about exports: which accounts they belong to, which one is shown, what is
 * selected for a new export, and how a folder exported earlier is added. The account tests feed
 * records and a cache straight into the model, so their roots need not exist on disk. The adding
 * tests use real folders: a worker examines the folder, the answer arrives as a message or an
 * error text, and a success is also appended to a file that the tests read back.
 */
#include "foundation/State.h"
#include "platform/OpenPanelDouble.h"
#include "tests/model/StatusFixture.h"

namespace {

// Count, place and the good flag are fixed because no expectation here depends on them; date, root
// and accounts are what the tests vary.
ExportInfo info(const QString& at, const QString& root, QStringList accounts = {}) {
    return {at, 1, "Documents", root, true, std::move(accounts)};
}

} // namespace

TEST_F(StatusTest, AccountsOfExportsComeFromTheRecordElseFromTheDisk) {
    Model model;
    // Three sources of accounts: C names its own, B gets them from the cache set below, and A has
    // neither.
    model.exports()->setLastExport(info("2026-03-01 10:00", "/e/C/", {"Work"}));
    model.exports()->setEarlierExports(
        {info("2026-02-01 10:00", "/e/B/"), info("2026-01-01 10:00", "/e/A/")});
    model.exports()->setExportAccCache({{"/e/B/", {"Home", "Work"}}});

    // Accounts keep the order of first appearance, beginning with the last export: C gives Work,
    // then B adds Home. Sorted by name, Home would come first.
    EXPECT_EQ(model.exports()->exportedAccounts(), (QStringList{"Work", "Home"}));
    const auto roots = [](const QList<ExportInfo>& list) {
        QStringList out;
        for (const ExportInfo& e : list)
            out.append(e.root);
        return out;
    };
    // An export without any account names belongs to every account.
    EXPECT_EQ(roots(model.exports()->exportsFor("Home")), (QStringList{"/e/B/", "/e/A/"}));
    // An empty account means no filter. The last export comes before the earlier ones.
    EXPECT_EQ(roots(model.exports()->exportsFor("")), (QStringList{"/e/C/", "/e/B/", "/e/A/"}));

    model.exports()->setExportAcc("Home");
    EXPECT_EQ(model.exports()->shownExportAcc(), "Home");
    // No export belongs to this account, so the choice falls back to the first exported one, Work.
    model.exports()->setExportAcc("Gone");
    EXPECT_EQ(model.exports()->shownExportAcc(), "Work");

    // Without a date there is no last export, even with a root.
    model.exports()->setLastExport({"", 0, "", "/e/C/", false, {}});
    // With C gone and the cache emptied, neither A nor B has a known account, which leaves nothing
    // to show.
    model.exports()->setExportAccCache({});
    EXPECT_EQ(roots(model.exports()->allExports()), (QStringList{"/e/B/", "/e/A/"}));
    EXPECT_EQ(model.exports()->shownExportAcc(), "");
}

TEST_F(StatusTest, ExportChoiceAccounts) {
    Model model;
    QList<ExportItem> items;
    // Work occurs three times with two selected, Home twice with one. The accounts interleave, so
    // counting only neighbouring items would give wrong totals.
    for (const auto& [acc, selected] : QList<std::pair<QString, bool>>{
             {"Work", true}, {"Home", false}, {"Work", true}, {"Home", true}, {"Work", false}}) {
        ExportItem item;
        item.acc = acc;
        item.selected = selected;
        items.append(item);
    }
    model.exportRun()->setExportItems(items);
    EXPECT_EQ(model.exportRun()->exportAccounts(), (QStringList{"Work", "Home"}));
    EXPECT_EQ(model.exportRun()->exportSelectedIn("Work"), 2);
    EXPECT_EQ(model.exportRun()->exportSelectedIn("Home"), 1);
    EXPECT_EQ(model.exportRun()->exportSelectedIn("Other"), 0);
}

class AddExportTest : public StatusTest {
protected:
    // Adds `folder` and waits for the answer; the folder is checked off the main thread.
    static bool addAndWait(Model& model, const QString& folder) {
        // Either text ends the wait below, so using this twice on one model relies on addExport
        // clearing the previous answer before it returns.
        model.exports()->addExport(folder);
        return waitFor([&] { return model.message() || model.errorText(); });
    }
};

TEST_F(AddExportTest, AddingAnExportFolderTwiceSaysAlready) {
    const QString root = exportFolder("Dovane-Export_2026-03-14_0815", 2, 2);
    Model model;
    model.health()->refreshStatus();
    // Added without the trailing slash but stored with it. The second addition uses the slash, so
    // both spellings must be recognised as the same export.
    ASSERT_TRUE(addAndWait(model, root.chopped(1)));
    // The refresh started above may still be running; the list is read only once it has ended.
    ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
    EXPECT_EQ(model.errorText(), std::nullopt);
    EXPECT_EQ(model.message(),
              "Export added (Today, 08:15). It now appears in the list, in Free space and in "
              "Archive.");
    ASSERT_EQ(model.exports()->earlierExports().size(),
              1); // added folders are never the last export
    EXPECT_EQ(model.exports()->earlierExports()[0].root, root);
    EXPECT_TRUE(testing_support::readFile(Paths::appLog())
                    .contains(("export adăugat din folder existent: " + root).toUtf8()));

    ASSERT_TRUE(addAndWait(model, root));
    EXPECT_EQ(model.message(), "This export is already in the list.");
    // The file has one line for each addition, so a single line break shows that the repeat was
    // not appended.
    EXPECT_EQ(testing_support::readFile(Paths::addedExports()).count('\n'), 1);

    QDir().mkpath(testing_support::baseDir() + "/exports/Plain");
    ASSERT_TRUE(addAndWait(model, testing_support::baseDir() + "/exports/Plain"));
    EXPECT_EQ(model.message(), std::nullopt);
    EXPECT_EQ(model.errorText(), "This folder is not a Dovane export (MANIFEST.csv is missing).");
}

TEST_F(AddExportTest, ASecondAdditionWhileOneRunsIsIgnored) {
    const QString root = exportFolder("Dovane-Export_2026-03-14_0815", 2, 2);
    Model model;
    model.health()->refreshStatus();
    // Ends the refresh first, so that it cannot be mistaken for the work of the additions.
    ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
    model.exports()->addExport(root);
    model.exports()->addExport(root);
    ASSERT_TRUE(waitFor([&] { return model.message().has_value(); }));
    // The message may appear while a second worker, wrongly started, is still busy. Waiting for it
    // and delivering its result would replace the text with the one for a repeated export.
    ASSERT_TRUE(platform::waitForWorkers(std::chrono::seconds(10)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.message()->startsWith("Export added"));
    EXPECT_EQ(testing_support::readFile(Paths::addedExports()).count('\n'), 1);
}

TEST_F(AddExportTest, AnAdditionThatCouldNotBeRecordedIsReportedAsAFailure) {
    const QString root = exportFolder("Dovane-Export_2026-03-14_0815", 2, 2);
    Paths::ensure();
    ASSERT_TRUE(QDir().mkpath(Paths::addedExports())); // no file can be appended there
    Model model;
    model.health()->refreshStatus();
    ASSERT_TRUE(addAndWait(model, root));
    EXPECT_EQ(model.message(), std::nullopt);
    EXPECT_EQ(model.errorText(),
              "Could not add the export: Dovane could not write its list of added exports. Check "
              "that your home folder has free space and can be written, then try again.");
    // The list in memory stays in step with the file: what could not be written is not shown
    // either.
    EXPECT_TRUE(model.exports()->earlierExports().isEmpty());
}

TEST_F(StatusTest, AddingFromThePanel) {
    platform::OpenPanelDouble panel;
    const QString root = exportFolder("Picked", 1, 1);
    Model model;
    model.health()->refreshStatus();
    model.exports()->addExistingExport(); // cancelled
    EXPECT_FALSE(QFile::exists(Paths::addedExports()));
    panel.answer = root;
    model.exports()->addExistingExport();
    ASSERT_TRUE(waitFor([&] { return model.message().has_value(); }));
    ASSERT_TRUE(waitFor([&] { return !model.health()->statusRefreshing(); }));
    // Index 1 is the second opening, as the cancelled one was index 0. If the panel had not opened
    // again, value() would give an empty string and the comparison would fail cleanly.
    EXPECT_EQ(panel.messages.value(1),
              "Choose a folder that Dovane exported (it contains MANIFEST.csv)");
    ASSERT_EQ(model.exports()->allExports().size(), 1);
    EXPECT_EQ(model.exports()->allExports()[0].root, root);
}
