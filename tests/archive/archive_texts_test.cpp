// What the archive says about the export as a whole: the summary line, the count line above the
// list and the folder tree, from the totals of a real index.
#include "foundation/ByteCount.h"
#include "foundation/Texts.h"
#include "tests/archive/ArchiveFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace archive_testing;
using testing_support::waitUntil;

// Numbers go through the model's own formatting, so expected texts group digits as the model does.
QString n(qint64 value) {
    return ArchiveModel::number(value);
}

// Only a count of exactly 1 takes the singular text; 0 takes the plural.
QString messagesText(qint64 count) {
    return AT(count == 1 ? "ar.sum.one" : "ar.sum.many", {{"n", n(count)}});
}

// The list is a copy, so the caller's messages stay as they were. The attachment goes to the first
// count messages, and count must not exceed the length of the list.
QList<Message> withAttachments(QList<Message> list, int count) {
    for (int i = 0; i < count; ++i)
        list[i].eml.attachment = "doc.pdf";
    return list;
}

// Adds up the messages as they are written out, headers and attachments included, which is the
// size the summary is expected to report.
qint64 bytes(const QList<Message>& list) {
    qint64 sum = 0;
    for (const Message& m : list)
        sum += qint64(m.eml.text().size());
    return sum;
}

class SummaryTexts : public ArchiveTest {};

TEST_F(SummaryTexts, SummaryOfAnExport) {
    // Despite the months, the first date is the later one: the expected range runs from Mar 2019
    // to Jan 2024.
    const QDateTime jan = QDateTime(QDate(2024, 1, 20), QTime(12, 0));
    const QDateTime mar = QDateTime(QDate(2019, 3, 5), QTime(12, 0));
    struct Case {
        const char* name;
        QList<Message> list;
        QString expected; // after the account part, sizes left out
    };
    // The two attachments land on the first two of the three Inbox messages, hence the 2 in the
    // expected attachment part.
    const QList<Message> oneAccount = withAttachments(
        messages("Work/Inbox", 3, "A", 0, jan) + messages("Work/Sent", 2, "B", 10, mar), 2);
    const QList<Message> sameMonth = messages("Work/Inbox", 2, "C", 0, jan);
    // A date that cannot be parsed must leave the date part out of the summary, not show a made-up
    // month.
    const QList<Message> undated = {message("Work/Inbox", 1, "no date", "not a date")};
    struct Expect {
        const char* name;
        QList<Message> list;
        QStringList parts;
    };
    // Parts that do not apply are left out with their separator. One account is named, two are
    // counted, and an empty export has no account part at all. Dates within one month give that
    // month once, not a range.
    const Expect cases[] = {
        {"one account, two months, attachments",
         oneAccount,
         {"Work", messagesText(5), fileSizeText(bytes(oneAccount)), "Mar 2019 – Jan 2024",
          AT("ar.sum.att", {{"n", "2"}})}},
        {"two accounts",
         messages("Work/Inbox", 1, "W", 0, jan) + messages("Home/Inbox", 1, "H", 5, jan),
         {AT("ar.sum.accounts", {{"n", "2"}}), messagesText(2),
          fileSizeText(bytes(messages("Work/Inbox", 1, "W", 0, jan) +
                             messages("Home/Inbox", 1, "H", 5, jan))),
          "Jan 2024"}},
        {"one month",
         sameMonth,
         {"Work", messagesText(2), fileSizeText(bytes(sameMonth)), "Jan 2024"}},
        {"one message without a date",
         undated,
         {"Work", AT("ar.sum.one", {{"n", "1"}}), fileSizeText(bytes(undated))}},
        {"no message", {}, {AT("ar.sum.many", {{"n", "0"}}), fileSizeText(0)}},
    };
    int i = 0;
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case an export folder of its own, Sum0 to Sum4, so no case opens
        // what an earlier one wrote.
        open(writeExport(QStringLiteral("Sum%1").arg(i++), c.list));
        EXPECT_EQ(model->summary(), c.parts.join(" · "));
    }
}

TEST_F(SummaryTexts, SummaryWithoutTotals) {
    const QString root = writeExport("Fresh", messages("Work/Inbox", 400, "Msg"));
    // Nothing waits between choose() and the checks, so they see the model while its first index
    // is still being made. Waiting here would let the totals arrive and the text change.
    model->choose({root, "Fresh"}, false);
    EXPECT_TRUE(model->indexing());
    EXPECT_EQ(model->summary(), AT("ar.indexing.first"));
    // Stopped before it finished, the index leaves no totals and no work in progress, so there is
    // nothing to say.
    model->stopIndex();
    EXPECT_EQ(model->summary(), "");
}

TEST_F(SummaryTexts, ResultLine) {
    QList<Message> list = messages("Work/Inbox", 300, "filler");
    // 37 of the 300 subjects are changed, so a search for the word must list 37 while the total
    // stays 300.
    for (int i = 0; i < 37; ++i)
        list[i].eml.subject = "needle " + std::to_string(i);
    open(writeExport("Lines", list));
    EXPECT_EQ(model->resultLine(), AT("ar.res.all", {{"n", n(300)}}));
    search("needle");
    EXPECT_EQ(model->resultLine(), AT("ar.res.of", {{"m", "37"}, {"n", n(300)}}));
    // A text typed over the shown list: its counts, worded for the new text.
    model->setQuery("other");
    // setQuery() alone starts no search here, so the count is still the 37 of the list on show.
    EXPECT_EQ(model->resultLine(), AT("ar.res.of", {{"m", "37"}, {"n", n(300)}}));
    search("");
    model->setFolder("Work/Inbox");
    // A chosen folder is a filter even when it leaves nothing out, so the line reads "300 of 300"
    // and not the text for the whole export.
    EXPECT_EQ(model->resultLine(), AT("ar.res.of", {{"m", n(300)}, {"n", n(300)}}));
    // While a search runs with nothing listed there is no line.
    search("absentword");
    EXPECT_EQ(model->resultLine(), AT("ar.res.of", {{"m", "0"}, {"n", n(300)}}));
    // The list is empty from the search before, so while this one runs the line is blank. Once a
    // search has ended, the same empty list is reported as 0.
    model->reload();
    EXPECT_EQ(model->resultLine(), "");
    // Lets the running search end before another export is opened.
    ASSERT_TRUE(waitUntil([&] { return !model->searching(); }));

    const QString single = writeExport("Single", {message("Work/Inbox", 1, "only")});
    open(single);
    // With one message and no filter the line uses the summary's singular text.
    EXPECT_EQ(model->resultLine(), AT("ar.sum.one", {{"n", "1"}}));
}

TEST_F(SummaryTexts, ResultLineWithoutCountOrTotals) {
    // Rows listed from an index whose totals cannot be read are counted as listed.
    const QString root = writeExport("Rows", messages("Work/Inbox", 150, "Row"));
    open(root);
    // Both sources of numbers are taken away, leaving only the 150 listed rows. Without a query
    // they stand for the total, and with one they stand for both the matches and the total.
    model->setStats(std::nullopt);
    model->setMatchCount(std::nullopt);
    EXPECT_EQ(model->resultLine(), AT("ar.res.all", {{"n", n(150)}}));
    model->setQuery("Row");
    EXPECT_EQ(model->resultLine(), AT("ar.res.of", {{"m", n(150)}, {"n", n(150)}}));
}

TEST_F(SummaryTexts, FolderTreeCountsAndCollapse) {
    const QList<Message> list =
        messages("Work/Inbox", 10, "In") + messages("Work/Inbox/2023", 4, "Old", 100) +
        messages("Work/Sent", 3, "Out", 200) + messages("Home/Folder 10", 1, "Ten", 300) +
        messages("Home/folder 2", 1, "Two", 400) + messages("Home/Folder 2", 1, "Two again", 500);
    open(writeExport("Tree", list));
    using Node = ArchiveModel::FolderNode;
    // Each node holds path, name, depth, count and whether it has folders beneath. Counts add up
    // from below: Inbox is 10 + 4 = 14 and Work is 14 + 3 = 17. Numbers in names sort by value, so
    // Folder 2 comes before Folder 10, and names that differ only in case stay separate folders.
    const QList<Node> full = {
        {"Home", "Home", 0, 3, true},
        {"Home/Folder 2", "Folder 2", 1, 1, false},
        {"Home/folder 2", "folder 2", 1, 1, false},
        {"Home/Folder 10", "Folder 10", 1, 1, false},
        {"Work", "Work", 0, 17, true},
        {"Work/Inbox", "Inbox", 1, 14, true},
        {"Work/Inbox/2023", "2023", 2, 4, false},
        {"Work/Sent", "Sent", 1, 3, false},
    };
    EXPECT_EQ(model->folderTree(), full);
    EXPECT_EQ(model->folderList()->rowCount(), full.size());

    model->setCollapsed({"Work/Inbox"});
    QList<Node> collapsed = full;
    // Index 6 is Work/Inbox/2023, the only row beneath the collapsed folder.
    collapsed.removeAt(6);
    EXPECT_EQ(model->folderTree(), collapsed);
    ASSERT_EQ(model->folderList()->rowCount(), collapsed.size());
    // The collapsed row keeps its full count of 14 and still says it has children. A view needs
    // that to offer opening it again.
    const QModelIndex inbox = model->folderList()->index(5);
    EXPECT_EQ(inbox.data(ArchiveFolderList::PathRole), "Work/Inbox");
    EXPECT_EQ(inbox.data(ArchiveFolderList::CountRole), 14);
    EXPECT_EQ(inbox.data(ArchiveFolderList::HasChildrenRole), true);

    model->setCollapsed({"Work"});
    // The three rows beneath Work go, at both depths, which leaves 8 - 3 = 5.
    EXPECT_EQ(model->folderTree().size(), 5);
}

TEST_F(SummaryTexts, FolderPathsWithEmptyNames) {
    open(writeExport("Tree", {message("Work/Inbox", 1, "x")}));
    // A changed copy of the real totals, so everything but the folders stays as the index gave it.
    MailIndex::Stats stats = *model->stats();
    // Empty parts of a path are dropped, so "Work//Inbox/" counts as Work/Inbox. A path with no
    // name left, such as "" or "///", makes no node and adds to no count: Work is 2 + 1 = 3,
    // without the other 6.
    stats.folders = {{"Work//Inbox/", 2}, {"/Work/Sent", 1}, {"", 5}, {"///", 1}};
    model->setStats(stats);
    using Node = ArchiveModel::FolderNode;
    EXPECT_EQ(model->folderTree(), (QList<Node>{{"Work", "Work", 0, 3, true},
                                                {"Work/Inbox", "Inbox", 1, 2, false},
                                                {"Work/Sent", "Sent", 1, 1, false}}));
    // Without totals the tree is empty, and the list model must drop its rows as well.
    model->setStats(std::nullopt);
    EXPECT_TRUE(model->folderTree().isEmpty());
    EXPECT_EQ(model->folderList()->rowCount(), 0);
}

} // namespace
