// An update with nothing to write reads the index through a reader's connection and skips the
// writer's checks of the whole file; anything it cannot vouch for goes the writer's way. The
// manifest is read a line at a time: its rows are the same however the text is cut.
#include "mail/IndexCandidates.h"
#include "mail/IndexFaults.h"
#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"

#include <gmock/gmock.h>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using index_testing::Eml;
using index_testing::sqliteCli;
using index_testing::write;
using MailIndex::BuildResult;

namespace {

class IndexUnchanged : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        for (int i = 0; i < 60; ++i)
            write(root + "/Acc/Inbox/" + std::to_string(i) + ".eml", Eml().text());
        ASSERT_EQ(MailIndex::build(root).indexed, 60);
    }
    void TearDown() override { MailIndex::faults::set({}); }

    // The writer's points reached by one update.
    std::vector<std::string> writerPoints(const std::function<BuildResult()>& update,
                                          BuildResult& result) {
        std::vector<std::string> seen;
        MailIndex::faults::set([&](std::string_view p) {
            if (p == "prepare:PRAGMA quick_check(1)" || p == "exec:BEGIN IMMEDIATE" ||
                p == "exec:INSERT INTO fts(fts) VALUES('integrity-check')")
                seen.emplace_back(p);
            return 0;
        });
        result = update();
        MailIndex::faults::set({});
        return seen;
    }

    std::string root = index_testing::exportRoot();
};

TEST_F(IndexUnchanged, NothingToWriteSkipsTheWritersChecks) {
    BuildResult r;
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const auto seen = writerPoints(
        [&] {
            return MailIndex::build(
                root, {}, [&](std::int64_t d, std::int64_t t) { reports.emplace_back(d, t); });
        },
        r);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(r, (BuildResult{0, 60, 0, 0, false}));
    EXPECT_THAT(reports, ::testing::ElementsAre(std::pair{0, 60}, std::pair{25, 60},
                                                std::pair{50, 60}, std::pair{60, 60}));
    // Stopped halfway, it says so, as the writer's way does.
    int asked = 0;
    EXPECT_EQ(MailIndex::build(root, {}, {}, [&] { return ++asked <= 30; }),
              (BuildResult{0, 30, 0, 0, true}));
}

TEST_F(IndexUnchanged, EachKindOfChangeGoesTheWritersWay) {
    struct Case {
        const char* name;
        std::function<void()> change;
        BuildResult expected;
    };
    const std::string inbox = root + "/Acc/Inbox/";
    const Case cases[] = {
        {"a new file", [&] { write(inbox + "new.eml", Eml().text()); }, {1, 60, 0, 0, false}},
        {"a changed file",
         [&] {
             Eml e;
             e.subject = "Changed and longer";
             write(inbox + "new.eml", e.text());
         },
         {1, 60, 0, 0, false}},
        {"a vanished file", [&] { ::unlink((inbox + "new.eml").c_str()); }, {0, 60, 1, 0, false}},
        // The listing does not enter the link: the files are found under the real folder.
        {"a folder that became a link",
         [&] {
             ::rename((root + "/Acc/Inbox").c_str(), (root + "/Acc/Real").c_str());
             ::symlink((root + "/Acc/Real").c_str(), (root + "/Acc/Inbox").c_str());
         },
         {60, 0, 60, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        BuildResult r;
        const auto seen = writerPoints([&] { return MailIndex::build(root); }, r);
        EXPECT_THAT(seen, ::testing::Contains("prepare:PRAGMA quick_check(1)"));
        EXPECT_EQ(r, c.expected);
    }
}

TEST_F(IndexUnchanged, AnIndexOfAnotherVersionIsMadeAgain) {
    const std::string idx = MailIndex::indexPath(root);
    sqliteCli(idx, "PRAGMA user_version=1");
    EXPECT_EQ(MailIndex::build(root), (BuildResult{60, 0, 0, 0, false}));
    EXPECT_EQ(sqliteCli(idx, "PRAGMA user_version"), "2");
}

TEST_F(IndexUnchanged, AFileNamedInAnotherSpellingIsStillFound) {
    write(root + "/MANIFEST.csv", "path\nAcc//Inbox/./0.eml\n");
    ASSERT_EQ(MailIndex::build(root).failed, 0);
    BuildResult r;
    EXPECT_TRUE(writerPoints([&] { return MailIndex::build(root); }, r).empty());
    EXPECT_EQ(r, (BuildResult{0, 1, 0, 0, false}));
}

TEST_F(IndexUnchanged, ListedFilesThatAreNotThereWriteNothing) {
    std::string manifest = "path\n";
    for (int i = 0; i < 60; ++i)
        manifest += "Acc/Inbox/" + std::to_string(i) + ".eml\n";
    manifest += "Acc/Gone/never.eml\nAcc/Cloud/kept.eml\n";
    write(root + "/MANIFEST.csv", manifest);
    write(root + "/Acc/Cloud/.kept.eml.icloud", "placeholder");
    ASSERT_EQ(MailIndex::build(root), (BuildResult{0, 60, 0, 2, false}));
    BuildResult r;
    EXPECT_TRUE(writerPoints([&] { return MailIndex::build(root); }, r).empty());
    EXPECT_EQ(r, (BuildResult{0, 60, 0, 2, false}));
}

// A long list is looked at in runs side by side: a change in any run, the last included, still
// goes the writer's way, and a list with none writes nothing.
TEST_F(IndexUnchanged, AChangeAnywhereInALongListIsSeen) {
    for (int i = 0; i < 1800; ++i)
        write(root + "/Acc/Box" + std::to_string(i / 300) + "/" + std::to_string(i) + ".eml",
              Eml().text());
    ASSERT_EQ(MailIndex::build(root), (BuildResult{1800, 60, 0, 0, false}));
    BuildResult r;
    EXPECT_TRUE(writerPoints([&] { return MailIndex::build(root); }, r).empty());
    EXPECT_EQ(r, (BuildResult{0, 1860, 0, 0, false}));

    const struct {
        const char* name;
        std::string file; // the one changed, in its run of the list
    } cases[] = {{"first", "/Acc/Box0/0.eml"},
                 {"middle", "/Acc/Box2/700.eml"},
                 {"last", "/Acc/Inbox/9.eml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same size, another time: only the time tells.
        const timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root + c.file).c_str(), later, 0), 0);
        EXPECT_THAT(writerPoints([&] { return MailIndex::build(root); }, r),
                    ::testing::Contains("prepare:PRAGMA quick_check(1)"));
        EXPECT_EQ(r, (BuildResult{1, 1859, 0, 0, false}));
    }
}

TEST(IndexManifestPieces, RowsAreTheSameWhereverTheTextIsCut) {
    const std::string texts[] = {
        "\xEF\xBB\xBFpath,bytes\r\n\"a,\"\"b\"\".eml\",1\r\n\"line\nbreak.eml\",2\nc.eml",
        "x.eml,\"later, \"\"quoted\"\"\nfield\"\r\"y\"\"\".eml\"\n\n",
    };
    for (const std::string& text : texts) {
        const std::vector<std::string> whole = MailIndex::manifestFirstFields(text);
        ASSERT_FALSE(whole.empty());
        for (size_t cut = 0; cut <= text.size(); ++cut) {
            MailIndex::FirstFields fields;
            fields.feed(std::string_view(text).substr(0, cut));
            fields.feed(std::string_view(text).substr(cut));
            EXPECT_EQ(fields.finish(), whole) << "cut at " << cut;
        }
    }
    EXPECT_EQ(MailIndex::manifestFirstFields(texts[0]),
              (std::vector<std::string>{"a,\"b\".eml", "line\nbreak.eml", "c.eml"}));
}

} // namespace
