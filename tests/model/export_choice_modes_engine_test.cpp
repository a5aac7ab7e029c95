// The export choice over a real mailbox: the model reads what the stand-in engine's own "years",
// "estimate" and "categories" modes answer, with no answer put in their place.
#include "foundation/Paths.h"
#include "model/Model.h"
#include "model/TimersDouble.h"
#include "platform/HomeFolderDouble.h"
#include "platform/VolumeFactsDouble.h"
#include "standin/Mailbox.h"
#include "tests/model/MailboxItems.h"
#include "tests/standin/MailboxFixture.h"
#include "tests/support/EventWait.h"
#include "tests/support/FakeClock.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace fx = mailbox_fixture;
using testing_support::baseDir;

namespace {

using fx::kSpring;

// Builds a small mailbox on disk before each test and keeps the paths of its message files. The
// expected sizes are measured on those files, so they follow the fixture's message text and need
// no fixed numbers.
class ExportChoiceModes : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Faults left in the environment by an earlier test of the same process would answer in
        // place of the modes tested here.
        qunsetenv("DOVANE_FAULTS");
        qunsetenv("DOVANE_EXPORT");
        qputenv("DOVANE_MAILBOX", fx::root().toUtf8());
        fx::account("work", "Lucru", "exchange");
        files_["Inbox"] = {fx::message("work", "", "1.M1.h:2,S", kSpring),
                           fx::message("work", "", "2.M2.h:2,", kSpring.addYears(1))};
        files_["Projects"] = {fx::message("work", ".Projects", "3.M3.h:2,", kSpring)};
        space_.mount(baseDir(), {100'000'000'000, {}});
    }

    // The account's folders as the export choice lists them, Inbox and Projects selected.
    QList<ExportItem> items() const {
        Mailbox box(fx::root());
        box.save();
        QList<ExportItem> out;
        for (const Mailbox::Folder& f : box.folders()) {
            ExportItem item = exportItemOf(f, "Lucru");
            item.count = box.messagesIn(f.id).size();
            // The keys of files_ must equal the folder's pathText(). Any other folder of the
            // mailbox is still offered, but unselected, so its messages must stay out of the
            // estimate.
            item.selected = files_.contains(f.pathText());
            out.append(item);
        }
        return out;
    }

    // The size of the Maildir files of these folders that the year test admits.
    qint64 bytesOf(const QStringList& folders, const std::function<bool(int)>& year,
                   int* count) const {
        qint64 sum = 0;
        *count = 0;
        for (const QString& folder : folders)
            for (const QString& path : files_.value(folder)) {
                const QFileInfo info(path);
                // A message's year is taken from its file's modification time, so the fixture's
                // files must carry the message date there.
                if (!year(info.lastModified().date().year())) continue;
                sum += info.size();
                ++*count;
            }
        return sum;
    }

    static bool waitFor(const std::function<bool()>& done, int ms = 30000) {
        return testing_support::waitUntil(done, ms);
    }

    QHash<QString, QStringList> files_;
    FakeClock clock;
    TimersDouble timers;
    platform::HomeFolderDouble home_{baseDir() + "/home"};
    platform::VolumeFactsDouble space_;
};

} // namespace

TEST_F(ExportChoiceModes, TheCountedChoiceIsEstimatedAndReachesTheDestinationStep) {
    struct Case {
        int from;
        std::function<bool(int)> year;
    };
    for (const Case& c :
         {Case{0, [](int) { return true; }}, Case{2024, [](int year) { return year >= 2024; }}}) {
        SCOPED_TRACE(c.from);
        // A new model for each case takes over no year data from the case before.
        Model model;
        model.exportRun()->setExportItems(items());
        model.exportRun()->setActiveExportAcc("Lucru");
        // Entering this step starts the count, so the items and the account must be set before it.
        model.setStep(Step::exportPick);
        // The count has to end first, because asking for the estimate cancels one that is still
        // running.
        ASSERT_TRUE(waitFor([&] { return !model.exportRun()->yearsReading(); }));
        ASSERT_FALSE(model.exportRun()->yearsFailed());
        model.exportRun()->setExportFrom(c.from);
        model.exportRun()->checkExportSpace();
        // Checked before the wait, which would pass at once if no estimate had begun.
        ASSERT_TRUE(model.exportRun()->estimating());
        ASSERT_TRUE(waitFor([&] { return !model.exportRun()->estimating(); }));

        int count = 0;
        // bytesOf() also fills count, so it has to run before the expected estimate is put
        // together.
        const qint64 lo = bytesOf({"Inbox", "Projects"}, c.year, &count);
        EXPECT_EQ(model.step(), Step::exportWhere);
        EXPECT_EQ(model.errorText(), std::nullopt);
        // The lower bound is the bare size of the files and the upper one adds 512 bytes a
        // message. With all years the three messages give lo + 1536.
        EXPECT_EQ(model.exportRun()->exportEstimate(),
                  (ExportEstimate{lo, lo + 512 * count, count, true}));
    }
}

TEST_F(ExportChoiceModes, TheMailboxCategoriesFillTheCategoryChoice) {
    {
        // The inner block ends this Mailbox before the model starts an engine on the same folder.
        Mailbox box(fx::root());
        box.save();
        QStringList ids;
        for (const Mailbox::Folder& f : box.folders())
            if (f.pathText() == "Inbox") ids = box.messagesIn(f.id);
        // first() and last() below need a list that is not empty, and two ids make them different
        // messages.
        ASSERT_EQ(ids.size(), 2);
        box.addCategory(ids.first(), "clients");
        box.addCategory(ids.first(), "Tax 2023");
        box.addCategory(ids.last(), "Alpha");
        // The second message carries "clients" too, yet the name must be listed once: four labels
        // give three categories.
        box.addCategory(ids.last(), "clients");
        ASSERT_TRUE(box.save());
    }
    Model model;
    // A "Y" row holds only the text before the year, so "Tax" claims "Tax 2023" as a label of this
    // program.
    ConfigRow byYear;
    byYear.kind = "Y";
    byYear.value = "Tax";
    model.health()->setConfigRows({byYear});
    model.exportRun()->setCatItems({{"Alpha", false, true}});
    model.exportRun()->loadCategories();
    ASSERT_TRUE(waitFor([&] { return !model.exportRun()->catsLoading(); }));
    EXPECT_EQ(model.errorText(), std::nullopt);
    const QList<CatItem> cats = model.exportRun()->catItems();
    ASSERT_EQ(cats.size(), 3);
    // The order is alphabetical without regard to case, not the order of adding: by plain
    // character codes "Tax 2023" would come before "clients".
    EXPECT_EQ(cats[0].name, "Alpha");
    EXPECT_TRUE(cats[0].selected); // chosen before the list was read again
    EXPECT_EQ(cats[1].name, "clients");
    EXPECT_FALSE(cats[1].managed);
    EXPECT_EQ(cats[2].name, "Tax 2023");
    EXPECT_TRUE(cats[2].managed); // a year label of this program
}
