// Every path of a search in list order, and the snippets of a whole page made in one pass.
#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"

#include <gmock/gmock.h>

using index_testing::Eml;
using index_testing::write;
using MailIndex::Filter;

namespace {

// Indexes 450 mails: odd numbers in Inbox and even ones in Sent, 225 each, with "budget" in every
// third subject, 150 in all. The dates repeat after 28 mails, so many are equal, and pages only
// fit together if ties always fall in the same order.
class IndexResultPaths : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        for (int i = 0; i < 450; ++i) {
            Eml e;
            e.subject = "Report " + std::to_string(i) + (i % 3 == 0 ? " budget" : "");
            e.body = "Body number " + std::to_string(i) + " about the year.";
            e.date = "Mon, " + std::to_string(1 + i % 28) + " Jun 2020 10:00:00 +0000";
            write(root + (i % 2 ? "/Acc/Inbox/" : "/Acc/Sent/") + std::to_string(i) + ".eml",
                  e.text());
        }
        ASSERT_EQ(MailIndex::build(root).indexed, 450);
    }

    // The pages of `rows`, one after the other.
    std::vector<std::string> paged(const std::string& query, const Filter& filter,
                                   std::int64_t size) {
        // A page shorter than asked for is the last. With 450 rows and a size of 100, four full
        // pages are followed by one of 50. The size must be above 0, or the loop would not end.
        std::vector<std::string> out;
        for (std::int64_t offset = 0;; offset += size) {
            const auto page = MailIndex::rows(root, query, filter, offset, size);
            for (const MailIndex::Row& r : page)
                out.push_back(r.path);
            if (std::int64_t(page.size()) < size) return out;
        }
    }

    std::string root = index_testing::exportRoot();
};

TEST_F(IndexResultPaths, InTheOrderOfThePages) {
    Filter inbox;
    inbox.folder = "Acc/Inbox";
    Filter june;
    // Mails of 10 to 16 June fall between these bounds.
    june.from = 1591747200; // 2020-06-10
    june.to = 1592352000;   // 2020-06-17
    struct Case {
        std::string query;
        Filter filter;
        size_t least; // matches at least
        size_t most;  // and at most
    };
    // The dated case only needs some but not all of the 150 "budget" mails, so it gives a range.
    // The others give exact counts.
    const Case cases[] = {
        {"", {}, 450, 450},    {"budget", {}, 150, 150}, {"report budget", {}, 150, 150},
        {"", inbox, 225, 225}, {"budget", june, 1, 149}, {"nothing", {}, 0, 0},
        {"\"*(", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<std::string> all = MailIndex::paths(root, c.query, c.filter);
        EXPECT_GE(all.size(), c.least);
        EXPECT_LE(all.size(), c.most);
        // The whole list comes from one call and must equal the joined pages, order included.
        EXPECT_EQ(all, paged(c.query, c.filter, 100));
    }
    EXPECT_TRUE(MailIndex::paths(index_testing::exportRoot("NoIndex")).empty());
}

// The expected snippet is worked out from each row's own path, so one given to the wrong row shows
// up.
TEST_F(IndexResultPaths, EveryRowOfAPageGetsItsOwnSnippet) {
    const auto page = MailIndex::rows(root, "report", {}, 0, 300);
    ASSERT_EQ(page.size(), 300);
    const auto numberOf = [](const std::string& path) {
        const size_t slash = path.rfind('/');
        // The 4 is the length of ".eml": "Acc/Inbox/17.eml" gives "17".
        return path.substr(slash + 1, path.size() - slash - 1 - 4);
    };
    // The subject is where the word is: the whole subject is the snippet.
    const auto subjectOf = [&](const std::string& path) {
        // Rebuilds the subject by the rule in SetUp; the two must change together.
        const std::string n = numberOf(path);
        return "Report " + n + (std::stoi(n) % 3 == 0 ? " budget" : "");
    };
    for (const MailIndex::Row& r : page)
        EXPECT_EQ(r.snippet, subjectOf(r.path));
    for (const MailIndex::Hit& h : MailIndex::search(root, "budget", std::nullopt, 300))
        EXPECT_EQ(h.snippet, subjectOf(h.path));
}

} // namespace
