/*
 * Runs the index's read calls (search, rows, count and stats) against a real index built from five
 * small mails. The mails differ in folder, date, recipients and attachment, so that each query or
 * filter picks out its own set. Tests compare the returned paths in order, which checks ranking
 * and sorting along with matching. Two tests leave the five mails aside: one for empty and missing
 * indexes, one that fills an index directly to reach the row limit.
 */
#include "mail/IndexFaults.h"
#include "mail/IndexQueryText.h"
#include "mail/IndexStatements.h"
#include "mail/IndexStore.h"
#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"

#include <gmock/gmock.h>

#include <QDir>

#include <sqlite3.h>

#include <sys/stat.h>

using index_testing::Eml;
using index_testing::write;
using MailIndex::Filter;
using ::testing::ElementsAre;

namespace {

// In seconds, as the bounds of Filter are. It falls between d.eml (2019) and a.eml (March 2020),
// so it splits the dated mails two and two.
constexpr double y2020 = 1577836800; // 2020-01-01 00:00 UTC

// Keeps the order of the rows, since the tests compare order as well as content.
std::vector<std::string> pathsOf(const std::vector<MailIndex::Row>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.path);
    return out;
}

std::vector<std::string> pathsOf(const std::vector<MailIndex::Hit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits)
        out.push_back(h.path);
    return out;
}

// Writes the five mails and builds their index anew for each test. Expected lists throughout
// depend on these texts and dates: a word added to one mail can change the result of a query in
// another test.
class IndexQuery : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Adds up the sizes the files have on disk, so the Stats test needs no fixed byte count
        // that would go stale when a mail's text changes.
        const auto add = [&](const std::string& rel, Eml m) {
            write(root + "/" + rel, m.text());
            struct stat st {};
            ::stat((root + "/" + rel).c_str(), &st);
            bytes += st.st_size;
        };
        // Has "factura" in its subject, while b.eml has it only in its body. The ranking test
        // rests on that difference.
        add("Acc/Inbox/a.eml", {.subject = "Factura martie",
                                .body = "Plata pentru servicii prestate in luna martie.",
                                .date = "Tue, 3 Mar 2020 14:05:09 +0200",
                                .attachment = "contract.pdf"});
        add("Acc/Inbox/Sub/b.eml", {.subject = "Raport anual",
                                    .body = "Raportul complet, cu factura atasata la final.",
                                    .date = "Fri, 1 Jan 2021 10:00:00 +0000"});
        // The date cannot be read, which puts this mail last in date order and outside any lower
        // bound. The subject's literal is split because a hex escape takes in every hex digit
        // after it, and "ed" would be read as part of "\x98".
        add("Acc/Inbox2/c.eml",
            {.subject = "\xC8\x98"
                        "edin\xC8\x9B\xC4\x83",
             .body = "\xC3\x8Ent\xC3\xA2lnire m\xC3\xA2ine diminea\xC8\x9B\xC4\x83.",
             .date = "sometime soon"});
        add("Acc/Sent/d.eml", {.subject = "Re: ceva",
                               .body = "Un raspuns rapid.",
                               .date = "Sun, 5 May 2019 08:00:00 +0000",
                               .cc = "Carol <carol@example.com>"});
        // Lies directly in the root, so its folder is the empty string.
        add("e.eml", {.subject = "Root message",
                      .body = "Top level.",
                      .date = "Mon, 1 Jan 2018 00:00:00 +0000"});
        // A fatal failure in SetUp keeps the test body from running on a partial index.
        ASSERT_EQ(MailIndex::build(root).indexed, 5);
    }
    // A test's hook may hold references to its locals, so it is cleared before later code can call
    // it.
    void TearDown() override { MailIndex::faults::set({}); }

    std::string root = index_testing::exportRoot();
    std::int64_t bytes = 0;
};

TEST_F(IndexQuery, SearchRanksSubjectsFirstAndFillsSnippets) {
    const auto hits = MailIndex::search(root, "factura");
    ASSERT_THAT(pathsOf(hits), ElementsAre("Acc/Inbox/a.eml", "Acc/Inbox/Sub/b.eml"));
    EXPECT_EQ(hits[0].subject, "Factura martie");
    EXPECT_EQ(hits[0].from, "Alice <alice@example.com>");
    EXPECT_EQ(hits[0].date, "Tue, 3 Mar 2020 14:05:09 +0200");
    EXPECT_EQ(hits[0].folder, "Acc/Inbox");
    // The snippet keeps the case of the mail's text, hence both spellings. Being unchanged by
    // collapse shows that its whitespace is already folded.
    for (const auto& h : hits) {
        EXPECT_THAT(h.snippet, ::testing::ContainsRegex("[Ff]actura"));
        EXPECT_EQ(h.snippet, MailIndex::collapse(h.snippet));
    }
}

struct WordsCase {
    const char* query;
    std::vector<std::string> paths;
};

TEST_F(IndexQuery, WordsPrefixesAccentsAndColumns) {
    // "rap" finds "Raport" in b.eml and "rapid" in d.eml. In "rap anual" it is no longer the last
    // word and must be a whole token, which no mail has. Text without a usable word, such as "?!"
    // or "AND", finds nothing, unlike a blank query, which lists everything.
    const WordsCase cases[] = {
        {"rap", {"Acc/Inbox/Sub/b.eml", "Acc/Sent/d.eml"}}, // last word is a prefix
        {"rap anual", {}},                                  // earlier words match whole tokens
        {"anual rap", {"Acc/Inbox/Sub/b.eml"}},
        {"SEDINTA", {"Acc/Inbox2/c.eml"}}, // case and diacritics folded
        {"intalnire", {"Acc/Inbox2/c.eml"}},
        {"carol", {"Acc/Sent/d.eml"}},         // cc is searched with the recipients
        {"contract pdf", {"Acc/Inbox/a.eml"}}, // attachment names are in the body
        {"inbox2", {"Acc/Inbox2/c.eml"}},      // the folder column
        {"\"factura\" OR NOT *", {"Acc/Inbox/a.eml", "Acc/Inbox/Sub/b.eml"}},
        {"?!", {}},
        {"AND", {}},
    };
    // The three calls must agree: search and rows give the same order, and count gives the size of
    // that list.
    for (const WordsCase& c : cases) {
        EXPECT_EQ(pathsOf(MailIndex::search(root, c.query)), c.paths) << c.query;
        std::vector<std::string> listed = pathsOf(MailIndex::rows(root, c.query));
        EXPECT_EQ(listed, c.paths) << c.query;
        EXPECT_EQ(MailIndex::count(root, c.query), static_cast<std::int64_t>(c.paths.size()))
            << c.query;
    }
}

TEST_F(IndexQuery, SearchLimitsAndPathSets) {
    EXPECT_TRUE(MailIndex::search(root, "factura", std::nullopt, 0).empty());
    EXPECT_THAT(pathsOf(MailIndex::search(root, "factura", std::nullopt, 1)),
                ElementsAre("Acc/Inbox/a.eml"));
    // A path that is not in the index is simply never matched.
    const std::unordered_set<std::string> some{"Acc/Inbox/Sub/b.eml", "not/indexed.eml"};
    EXPECT_THAT(pathsOf(MailIndex::search(root, "factura", some)),
                ElementsAre("Acc/Inbox/Sub/b.eml"));

    // Counts the times the index is opened; returning 0 lets the call go on. An empty set can
    // match nothing, so search must answer without opening the index. That differs from nullopt,
    // which sets no restriction.
    int opens = 0;
    MailIndex::faults::set([&](std::string_view p) { return p == "open" ? (++opens, 0) : 0; });
    EXPECT_TRUE(MailIndex::search(root, "factura", std::unordered_set<std::string>{}).empty());
    EXPECT_EQ(opens, 0);
}

TEST_F(IndexQuery, PagesWithoutWordsAreNewestFirst) {
    EXPECT_THAT(pathsOf(MailIndex::rows(root)),
                ElementsAre("Acc/Inbox/Sub/b.eml", "Acc/Inbox/a.eml", "Acc/Sent/d.eml", "e.eml",
                            "Acc/Inbox2/c.eml"));
    // Whitespace alone counts as no words. Offset 1 with size 2 gives the second and third of the
    // five.
    EXPECT_THAT(pathsOf(MailIndex::rows(root, "  \n", {}, 1, 2)),
                ElementsAre("Acc/Inbox/a.eml", "Acc/Sent/d.eml"));
    EXPECT_TRUE(MailIndex::rows(root, "", {}, 5, 10).empty());
    EXPECT_EQ(MailIndex::count(root), 5);
    // A negative offset gives no rows; it is not taken as 0.
    EXPECT_TRUE(MailIndex::rows(root, "", {}, -1, 10).empty());
    EXPECT_TRUE(MailIndex::rows(root, "", {}, 0, 0).empty());

    const MailIndex::Row a = MailIndex::rows(root, "", {}, 1, 1).at(0);
    // 14:05:09 at +0200 is 12:05:09 UTC, which is 1583237109. The snippet is empty because there
    // was no word to show.
    EXPECT_EQ(a, (MailIndex::Row{"Acc/Inbox/a.eml", "Factura martie", "Alice <alice@example.com>",
                                 "Bob <bob@example.com>", "Tue, 3 Mar 2020 14:05:09 +0200",
                                 1583237109, "Acc/Inbox", 1, ""}));
    const auto ranked = MailIndex::rows(root, "martie");
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_THAT(ranked[0].snippet, ::testing::HasSubstr("martie"));
}

struct FilterCase {
    const char* name;
    Filter filter;
    std::vector<std::string> paths;
};

TEST_F(IndexQuery, Filters) {
    // An unset folder means no restriction, while "" means only mails directly in the root. With
    // an upper bound alone the unreadable date of c.eml passes; any lower bound here drops it,
    // even 1.0.
    const FilterCase cases[] = {
        {"folder and below, not a sibling with the same start",
         {.folder = "Acc/Inbox"},
         {"Acc/Inbox/Sub/b.eml", "Acc/Inbox/a.eml"}},
        {"top folder",
         {.folder = "Acc"},
         {"Acc/Inbox/Sub/b.eml", "Acc/Inbox/a.eml", "Acc/Sent/d.eml", "Acc/Inbox2/c.eml"}},
        {"empty folder name is the export's own", {.folder = ""}, {"e.eml"}},
        {"lower bound leaves out unreadable dates",
         {.from = 1.0},
         {"Acc/Inbox/Sub/b.eml", "Acc/Inbox/a.eml", "Acc/Sent/d.eml", "e.eml"}},
        {"from 2020", {.from = y2020}, {"Acc/Inbox/Sub/b.eml", "Acc/Inbox/a.eml"}},
        {"upper bound alone keeps them",
         {.to = y2020},
         {"Acc/Sent/d.eml", "e.eml", "Acc/Inbox2/c.eml"}},
        {"both bounds", {.from = 1.0, .to = y2020}, {"Acc/Sent/d.eml", "e.eml"}},
        {"attachments", {.onlyAttachments = true}, {"Acc/Inbox/a.eml"}},
        {"folder with attachments", {.folder = "Acc/Sent", .onlyAttachments = true}, {}},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(pathsOf(MailIndex::rows(root, "", c.filter)), c.paths) << c.name;
        EXPECT_EQ(MailIndex::count(root, "", c.filter), static_cast<std::int64_t>(c.paths.size()))
            << c.name;
    }
    // Words and filter both have to hold: a.eml has the word too, but lies above this folder.
    EXPECT_THAT(pathsOf(MailIndex::rows(root, "factura", {.folder = "Acc/Inbox/Sub"})),
                ElementsAre("Acc/Inbox/Sub/b.eml"));
    EXPECT_EQ(MailIndex::count(root, "factura", {.folder = "Acc/Inbox/Sub"}), 1);
}

TEST_F(IndexQuery, Stats) {
    const auto s = MailIndex::stats(root);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 5);
    EXPECT_EQ(s->withAttachments, 1);
    EXPECT_EQ(s->bytes, bytes);
    // Comes from e.eml; the unreadable date of c.eml does not count as the oldest.
    EXPECT_EQ(s->oldest, 1514764800); // 2018-01-01
    EXPECT_EQ(s->newest, 1609495200); // 2021-01-01 10:00
    // Each folder counts only its own mails: "Acc/Inbox" has 1 although its subfolder holds
    // another. "Acc" has no mail of its own and is left out.
    EXPECT_THAT(s->folders,
                ElementsAre(MailIndex::FolderCount{"", 1}, MailIndex::FolderCount{"Acc/Inbox", 1},
                            MailIndex::FolderCount{"Acc/Inbox/Sub", 1},
                            MailIndex::FolderCount{"Acc/Inbox2", 1},
                            MailIndex::FolderCount{"Acc/Sent", 1}));
}

TEST_F(IndexQuery, EmptyAndMissingIndexes) {
    const std::string empty = index_testing::exportRoot("Empty");
    // No mail is written here, so the folder has to be made explicitly.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(empty)));
    ASSERT_EQ(MailIndex::build(empty), MailIndex::BuildResult{});
    // A built index without mails gives zeros, while a missing one gives nullopt, so callers can
    // tell them apart.
    EXPECT_EQ(MailIndex::stats(empty), MailIndex::Stats{});
    EXPECT_EQ(MailIndex::count(empty), 0);

    const std::string missing = index_testing::exportRoot("Missing");
    EXPECT_EQ(MailIndex::stats(missing), std::nullopt);
    EXPECT_EQ(MailIndex::count(missing), std::nullopt);
    EXPECT_TRUE(MailIndex::rows(missing).empty());
    EXPECT_TRUE(MailIndex::search(missing, "x").empty());
    struct stat st {};
    // SQLite can create a file on opening it; reading a missing index must not leave one behind.
    EXPECT_NE(::stat(MailIndex::indexPath(missing).c_str(), &st), 0);
}

// Puts 5001 rows straight into the index, one more than the limit, without writing mail files.
TEST_F(IndexQuery, NoCallReturnsMoreThanFiveThousandRows) {
    const std::string big = index_testing::exportRoot("Big");
    auto db = MailIndex::openWriter(MailIndex::indexPath(big));
    ASSERT_TRUE(db);
    auto stmts = MailIndex::Statements::create(db);
    ASSERT_TRUE(stmts);
    // One transaction for all rows; otherwise each insert would be committed on its own.
    ASSERT_EQ(db->exec("BEGIN IMMEDIATE"), SQLITE_OK);
    MailParse::Message msg;
    msg.subject = "common";
    for (int i = 0; i < 5001; ++i)
        ASSERT_TRUE(stmts->upsert("m" + std::to_string(i) + ".eml", 1, 1, msg, std::nullopt));
    ASSERT_EQ(db->exec("COMMIT"), SQLITE_OK);
    // The statements belong to the connection, so they are released before it closes.
    stmts.reset();
    db.reset();
    EXPECT_EQ(MailIndex::rows(big, "", {}, 0, 10000).size(), 5000u);
    EXPECT_EQ(MailIndex::rows(big, "common", {}, 0, 10000).size(), 5000u);
    EXPECT_EQ(MailIndex::search(big, "common", std::nullopt, 10000).size(), 5000u);
    // The limit is on rows returned, not on the count.
    EXPECT_EQ(MailIndex::count(big, "common"), 5001);
}

} // namespace
