// The archive over an export that the real stand-in engine made and the program finished: it is
// indexed in the background, listed, searched, its folders shown, and a message read with the
// search words marked.
#include "archive/ArchiveFmt.h"
#include "archive/ArchiveHighlight.h"
#include "archive/ArchiveModel.h"
#include "tests/freespace/StandInExport.h"
#include "tests/support/EventWait.h"

namespace {

namespace fx = mailbox_fixture;
using testing_support::waitUntil;

// The test runs in steps that build on each other: the list left by one search is what the next
// step narrows, and the last step reads the one message that remains.
class ArchiveOfAStandInExport : public StandInExport {
protected:
    void TearDown() override {
        // The model goes first, then background workers get up to a minute to end, so that none is
        // still running when the base class tears down.
        model.reset();
        EXPECT_TRUE(platform::waitForWorkers(std::chrono::seconds(60)));
        StandInExport::TearDown();
    }
    // The totals are part of the condition because a model that has not started is neither
    // indexing nor searching either, and would otherwise pass for finished.
    bool idle() const { return !model->indexing() && !model->searching() && model->stats(); }
    std::unique_ptr<ArchiveModel> model = std::make_unique<ArchiveModel>();
};

TEST_F(ArchiveOfAStandInExport, IndexSearchAndRead) {
    fx::message("work", "", "1.Invoice.h:2,S", fx::kSpring);
    fx::message("work", "", "2.Meeting.h:2,S", fx::kSpring.addDays(1));
    fx::message("work", ".Projects", "3.Quote.h:2,S", fx::kSpring.addDays(2));
    fx::message("work", ".Projects.Renovation", "4.Invoice.h:2,S", fx::kSpring.addDays(3));
    learnIds();
    const QString root = exportFolders({"work/Inbox", "work/Projects", "work/Projects/Renovation"});
    ASSERT_FALSE(root.isEmpty());

    model->prepare(root);
    ASSERT_TRUE(waitUntil([&] { return model->current() && idle(); }, 60000));
    EXPECT_EQ(model->rows().size(), 4);
    EXPECT_EQ(model->stats()->count, 4);
    // The export's folders begin with the account's name.
    EXPECT_TRUE(model->summary().startsWith("Lucru · ")) << model->summary().toStdString();
    QStringList tree;
    // Each folder becomes one line, indented two spaces per level. A count takes in the folders
    // beneath: Projects shows 2, one message of its own and one in Renovation.
    for (const ArchiveModel::FolderNode& n : model->folderTree())
        tree.append(QString(n.depth * 2, u' ') + n.name + u' ' + QString::number(n.count));
    EXPECT_EQ(tree, (QStringList{"Lucru 4", "  Inbox 2", "  Projects 2", "    Renovation 1"}));

    model->setQuery("invoice");
    model->reload();
    // The wait relies on searching() being true once reload() returns. Otherwise it would end at
    // once and the old rows would be checked.
    ASSERT_TRUE(waitUntil([&] { return !model->searching(); }));
    ASSERT_EQ(model->rows().size(), 2);
    EXPECT_EQ(model->matchCount(), 2);
    EXPECT_EQ(model->terms(), QStringList{"invoice"});

    // The query stays set, so both filters apply: Quote is in the folder but does not match, and
    // the Inbox invoice matches but lies elsewhere.
    model->setFolder("Lucru/Projects");
    model->reload();
    ASSERT_TRUE(waitUntil([&] { return !model->searching(); }));
    ASSERT_EQ(model->rows().size(), 1);
    const MailIndex::Row row = model->rows().first();
    model->move(1);
    // A read error ends the wait too, so a failed read shows at the next assertion and not as a
    // timeout.
    ASSERT_TRUE(waitUntil([&] { return model->loaded().has_value() || model->readError(); }));
    ASSERT_TRUE(model->loaded().has_value());
    const QString subject = QString::fromStdString(model->loaded()->message.subject);
    EXPECT_EQ(subject, QString::fromStdString(row.subject));
    EXPECT_EQ(model->loaded()->folder, "Lucru/Projects/Renovation");
    // The term is lower case, yet the mark must cover the word as the subject spells it.
    const ArchiveHighlight::Marked marked = archiveHighlight(subject, model->terms());
    ASSERT_EQ(marked.marks.size(), 1);
    EXPECT_EQ(subject.mid(marked.marks[0].start, marked.marks[0].length), "Invoice");
    EXPECT_EQ(ArchiveFmt::senderName(QString::fromStdString(model->loaded()->message.from)),
              "a@example.org");
}

} // namespace
