/*
 * Runs whole builds of a mail index over small folders of .eml files and compares the returned
 * counters with the rows left in the index. The five values of a BuildResult are, in order,
 * indexed, skipped, removed, failed and cancelled. Most tests change the folder or its manifest
 * between two builds, so the second result shows how an existing index is updated. Faults,
 * cancellation and concurrent use are steered through callbacks: a hook that sees named database
 * steps, a text extractor, a progress report and a keep-going question. The last test repeats
 * random changes against a plain map.
 */
#include "mail/IndexFaults.h"
#include "mail/IndexStatements.h"
#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"

#include <gmock/gmock.h>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <random>
#include <sys/stat.h>
#include <thread>

using index_testing::Eml;
using index_testing::sqliteCli;
using index_testing::write;
using MailIndex::BuildResult;

namespace {

// Uses stat, which follows links, so a link whose target is gone counts as absent.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Sets the modification time of `path` to `seconds` (nanoseconds given).
void setTime(const std::string& path, long seconds, long nanos) {
    // The first entry is the access time and the second the modification time; both get the same
    // value. A failed assertion here ends only this helper, not the calling test.
    const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Zero padding makes path order equal number order: name(7) is Acc/Inbox/00007.eml and sorts
// before name(10).
std::string name(int i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Acc/Inbox/%05d.eml", i);
    return buffer;
}

class IndexBuild : public HomeTest {
protected:
    // Hooks set by the tests capture local variables by reference, so the hook has to be dropped
    // before another test can trigger it.
    void TearDown() override { MailIndex::faults::set({}); }

    // Numbers run from `from` to `from + n - 1`. The number is in both the path and the subject,
    // so no two messages of one call are alike.
    void addMessages(int n, int from = 0) {
        for (int i = from; i < from + n; ++i) {
            Eml m;
            m.subject = "Message " + std::to_string(i);
            write(root + "/" + name(i), m.text());
        }
    }

    // Counts through the sqlite command line instead of MailIndex, so the check does not lean on
    // the code being tested. std::stoll throws if the output holds no number, for instance when
    // there is no table to count.
    std::int64_t indexedRows() { return std::stoll(sqliteCli(idx(), "SELECT count(*) FROM docs")); }
    std::string idx() const { return MailIndex::indexPath(root); }

    std::string root = index_testing::exportRoot();
};

// A folder that is not there and an empty path both give the all-zero result, and neither leaves
// an index file behind.
TEST_F(IndexBuild, MissingFolderCreatesNothing) {
    EXPECT_EQ(MailIndex::build(root), BuildResult{});
    EXPECT_FALSE(exists(idx()));
    EXPECT_EQ(MailIndex::build(""), BuildResult{});
    EXPECT_FALSE(exists(MailIndex::indexPath("")));
}

// Follows four messages through three builds: all new, all unchanged, then one change of each
// kind. The middle build shows that unchanged files are skipped without being indexed again.
TEST_F(IndexBuild, CountersOfAnUpdate) {
    addMessages(4);
    EXPECT_EQ(MailIndex::build(root), (BuildResult{4, 0, 0, 0, false}));
    struct stat st {};
    ASSERT_EQ(::stat(idx().c_str(), &st), 0);
    // The mask drops the file type bits. Index file and index folder are open to their owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(
        ::stat((index_testing::base() + "/Library/Application Support/Dovane/index").c_str(), &st),
        0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    EXPECT_EQ(MailIndex::build(root), (BuildResult{0, 4, 0, 0, false}));

    // Touched only, grown by one byte, deleted, replaced by its placeholder.
    const std::string base = root + "/";
    setTime(base + name(0), 1700000000, 123456789);
    std::ofstream(base + name(1), std::ios::app) << "x";
    std::remove((base + name(2)).c_str());
    std::remove((base + name(3)).c_str());
    // substr(10) cuts off "Acc/Inbox/", so message 3 is now represented by
    // Acc/Inbox/.00003.eml.icloud.
    write(base + "Acc/Inbox/." + name(3).substr(10) + ".icloud", "");
    // With a manifest, a listed file that is only in the cloud keeps its entry.
    write(base + "MANIFEST.csv", name(0) + "\n" + name(1) + "\n" + name(3) + "\n");
    // Messages 0 and 1 are indexed again, 3 is skipped because its placeholder stands in for it,
    // and 2 is removed, being neither listed nor on disk. That leaves the three rows counted next.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{2, 1, 1, 0, false}));
    EXPECT_EQ(indexedRows(), 3);
    // The fraction of the second is stored too. The number is shown with 15 significant digits, so
    // .123456789 appears as .12346.
    EXPECT_EQ(sqliteCli(idx(), "SELECT mtime FROM docs WHERE path = '" + name(0) + "'"),
              "1700000000.12346");
}

// The folder is spelled as "e" plus a combining accent on disk and as one accented letter in the
// second form. Both must lead to one index, yet files have to be opened by the spelling on disk,
// because a file system that compares names byte by byte has no composed folder.
TEST_F(IndexBuild, ADecomposedFolderNameIsReadAsItIsOnDisk) {
    // Written by a system that stores names decomposed; the key is the composed form.
    const std::string decomposed = index_testing::exportRoot("Cafe\xCC\x81");
    write(decomposed + "/Acc/1.eml", Eml{}.text());
    EXPECT_EQ(MailIndex::build(decomposed + "/"), (BuildResult{1, 0, 0, 0, false}));
    const std::string composed = index_testing::exportRoot("Caf\xC3\xA9");
    EXPECT_EQ(MailIndex::indexPath(decomposed), MailIndex::indexPath(composed));
    EXPECT_EQ(MailIndex::count(composed), 1);
}

TEST_F(IndexBuild, ManifestDecidesAndCountsItsRefusals) {
    addMessages(2);
    // The three failures are /abs.eml, ../x.eml and the file never written. The repeated row for
    // message 0 is dropped without being counted as a failure, and message 1 is ignored because
    // the manifest does not list it.
    write(root + "/MANIFEST.csv", "path,bytes,sha256,message_id\n" + name(0) + ",1,a,b\n" +
                                      name(0) + ",1,a,b\n/abs.eml,1,a,b\n../x.eml,1,a,b\n" +
                                      "Acc/never-written.eml,1,a,b\n");
    // Two refused, one listed but neither present nor indexed; the unlisted file is left out.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{1, 0, 0, 3, false}));
    EXPECT_EQ(indexedRows(), 1);
}

// A placeholder in the manifest's place means the list of files is unknown. Treating that as an
// empty list would remove both rows, so the build reports one failure and touches nothing.
TEST_F(IndexBuild, UnreadableManifestLeavesTheIndexAlone) {
    addMessages(2);
    ASSERT_EQ(MailIndex::build(root).indexed, 2);
    write(root + "/.MANIFEST.csv.icloud", "");
    EXPECT_EQ(MailIndex::build(root), (BuildResult{0, 0, 0, 1, false}));
    EXPECT_EQ(indexedRows(), 2);
}

// A file that can no longer be parsed counts as failed, not as removed, although its old row goes.
// Keeping the row would let a search find text the file no longer holds.
TEST_F(IndexBuild, UnparsableFileFailsAndLosesItsOldEntry) {
    addMessages(2);
    ASSERT_EQ(MailIndex::build(root).indexed, 2);
    write(root + "/" + name(1), ""); // empty: no message
    EXPECT_EQ(MailIndex::build(root), (BuildResult{0, 1, 0, 1, false}));
    EXPECT_EQ(indexedRows(), 1);
}

TEST_F(IndexBuild, PathsThatLeaveTheExportAreNotRead) {
    write(index_testing::base() + "/outside/secret.eml", Eml{}.text());
    // Writing a message first creates the export folder, which must exist before a link can be
    // placed in it.
    addMessages(1);
    ASSERT_EQ(::symlink((index_testing::base() + "/outside").c_str(), (root + "/Linked").c_str()),
              0);
    // Linked/secret.eml is a harmless-looking relative path without any "..", so its text alone
    // gives no reason to refuse it. The link on the way is what makes it count as failed.
    write(root + "/MANIFEST.csv", name(0) + "\nLinked/secret.eml\n");
    EXPECT_EQ(MailIndex::build(root), (BuildResult{1, 0, 0, 1, false}));
}

// Only the plain spelling is stored: one row, in the folder the file is in.
TEST_F(IndexBuild, RowsSpellingOneFileIndexItOnce) {
    write(root + "/m.eml", Eml{}.text());
    write(root + "/MANIFEST.csv", "path\n./m.eml\n.//m.eml\nm.eml\nd/../m.eml\n");
    // The first three spellings collapse into m.eml; d/../m.eml is the one failure, since a ".."
    // part is refused even where it would lead back to the same file.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{1, 0, 0, 1, false}));
    const std::vector<MailIndex::Row> rows = MailIndex::rows(root);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].path, "m.eml");
    EXPECT_EQ(rows[0].folder, "");
}

// Reports come at the start, after each 25 files and at the end, and skipped files count towards
// them. With 60 files the last report is the total itself, not a multiple of 25.
TEST_F(IndexBuild, ProgressOfAnUnchangedExport) {
    addMessages(60);
    ASSERT_EQ(MailIndex::build(root).indexed, 60);
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const BuildResult r = MailIndex::build(
        root, {}, [&](std::int64_t d, std::int64_t t) { reports.emplace_back(d, t); });
    EXPECT_EQ(r, (BuildResult{0, 60, 0, 0, false}));
    EXPECT_THAT(reports, ::testing::ElementsAre(std::pair{0, 60}, std::pair{25, 60},
                                                std::pair{50, 60}, std::pair{60, 60}));
}

TEST_F(IndexBuild, FourHundredFiftyFilesInThreeTransactions) {
    addMessages(450);
    std::atomic<int> begins{0}, commits{0};
    // The hook sees the name of each database step; returning 0 lets the step go ahead, another
    // value makes it fail with that code.
    MailIndex::faults::set([&](std::string_view p) {
        if (p == "exec:BEGIN IMMEDIATE") ++begins;
        if (p == "exec:COMMIT") ++commits;
        return 0;
    });
    // Batches hold 200 files, so 450 files make transactions of 200, 200 and 50.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{450, 0, 0, 0, false}));
    // The schema of the new file, then three batches.
    EXPECT_EQ(begins.load(), 1 + 3);
    EXPECT_EQ(commits.load(), 1 + 3);
    EXPECT_EQ(indexedRows(), 450);
}

TEST_F(IndexBuild, AFailedBatchCommitIsRolledBackAndCountedAsFailed) {
    addMessages(450);
    int commits = 0;
    MailIndex::faults::set([&](std::string_view p) {
        // The schema's commit comes first; fail the first batch's.
        if (p == "exec:COMMIT" && ++commits == 2) return SQLITE_FULL;
        return 0;
    });
    // The first 200 files are lost with their transaction, while the later batches of 200 and 50
    // still go in. The build carries on after a failed batch.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{250, 0, 0, 200, false}));
    MailIndex::faults::set({});
    EXPECT_EQ(indexedRows(), 250);
    // Files of the batch that was rolled back have no rows, so the next build takes them as new
    // and skips the 250 already stored.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{200, 250, 0, 0, false}));
}

TEST_F(IndexBuild, CancelInEachPhase) {
    addMessages(30);
    int asked = 0;
    // Returns a callback that answers true n times and then false, where true means carry on.
    // Making a new callback also sets the shared counter back to zero, so each build is counted
    // from its own start.
    const auto stopAfter = [&](int n) {
        asked = 0;
        return [&asked, n] { return ++asked <= n; };
    };
    // Before the first file.
    EXPECT_EQ(MailIndex::build(root, {}, {}, stopAfter(0)), (BuildResult{0, 0, 0, 0, true}));
    EXPECT_EQ(indexedRows(), 0);
    // In the file phase: what was stored stays.
    EXPECT_EQ(MailIndex::build(root, {}, {}, stopAfter(10)), (BuildResult{10, 0, 0, 0, true}));
    EXPECT_EQ(indexedRows(), 10);
    // In the removal phase: one entry removed, then stopped; removed is kept, the rest zero.
    for (int i = 0; i < 3; ++i)
        std::remove((root + "/" + name(i)).c_str());
    const BuildResult r = MailIndex::build(root, {}, {}, stopAfter(1));
    EXPECT_EQ(r, (BuildResult{0, 0, 1, 0, true}));
    EXPECT_EQ(indexedRows(), 9);
    // Of the 27 files left, 3 to 9 are already indexed and skipped, and 10 to 29 are new. The two
    // removals are those the cancelled build did not reach.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{20, 7, 2, 0, false}));
}

TEST_F(IndexBuild, RandomBytesIndexIsRebuiltInTheSameCall) {
    addMessages(5);
    ASSERT_EQ(MailIndex::build(root).indexed, 5);
    // The fixed seed gives the same junk on each run.
    std::mt19937 gen(7);
    std::string junk(40000, '\0');
    for (char& c : junk)
        c = static_cast<char>(gen());
    MailIndex::faults::set({});
    // SQLite reads newer pages from a write-ahead log beside the file, which could hide the junk,
    // so both companion files go before it is written.
    std::remove((idx() + "-wal").c_str());
    std::remove((idx() + "-shm").c_str());
    std::ofstream(idx(), std::ios::binary | std::ios::trunc) << junk;
    // The counters look like those of a first build: the unreadable index is replaced and filled
    // within this one call, not in the next.
    EXPECT_EQ(MailIndex::build(root), (BuildResult{5, 0, 0, 0, false}));
    EXPECT_EQ(sqliteCli(idx(), "PRAGMA user_version"), "2");
}

// The third insert reports corruption once. The build drops the index with the two rows already
// inserted and starts again, so the hook sees three inserts and then five more. The result
// describes the second pass alone, otherwise files would be counted twice.
TEST_F(IndexBuild, CorruptionFoundMidwayRebuildsOnce) {
    addMessages(5);
    int inserts = 0;
    MailIndex::faults::set([&](std::string_view p) {
        if (p.starts_with("step:INSERT INTO docs") && ++inserts == 3) return SQLITE_CORRUPT;
        return 0;
    });
    EXPECT_EQ(MailIndex::build(root), (BuildResult{5, 0, 0, 0, false}));
    EXPECT_EQ(inserts, 3 + 5);
    EXPECT_EQ(indexedRows(), 5);
}

TEST_F(IndexBuild, AReaderDuringABuildSeesTheCommittedBatches) {
    addMessages(450);
    std::optional<std::int64_t> seen;
    int calls = 0;
    const MailIndex::Extract extract = [&](const std::string&, int fd) {
        // At the 300th file the first batch of 200 is committed and the second is still open. The
        // builder waits here for the count, so a reader that had to wait for the build would hang
        // the test.
        if (++calls == 300)
            seen = std::async(std::launch::async, [&] { return MailIndex::count(root); }).get();
        return MailParse::parseOpen(fd);
    };
    EXPECT_EQ(MailIndex::build(root, extract).indexed, 450);
    EXPECT_EQ(seen, 200);
}

// The first build is held inside its extractor while a second one is started for the same export.
// The second must not report progress until the first has finished, even though its path is
// spelled differently.
TEST_F(IndexBuild, OneBuildPerExportAtATime) {
    addMessages(3);
    std::mutex m;
    std::condition_variable cv;
    bool firstInside = false, release = false;
    std::atomic<bool> secondStarted{false};
    std::thread first([&] {
        MailIndex::build(root, [&](const std::string&, int fd) {
            std::unique_lock<std::mutex> lock(m);
            firstInside = true;
            cv.notify_all();
            // Waiting gives up the mutex, which lets the main thread set `release`. Once that is
            // set, the remaining files pass without a stop.
            cv.wait(lock, [&] { return release; });
            return MailParse::parseOpen(fd);
        });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return firstInside; });
    }
    std::thread second([&] {
        // The same export under another spelling.
        MailIndex::build(root + "//", {},
                         [&](std::int64_t, std::int64_t) { secondStarted = true; });
    });
    // Gives the second build time to reach its first progress report, which it would do if nothing
    // held it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(secondStarted.load());
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    first.join();
    second.join();
    EXPECT_TRUE(secondStarted.load());
    EXPECT_EQ(indexedRows(), 3);
}

TEST(IndexBody, CutOnACharacterBoundary) {
    MailParse::Message msg;
    // The single "a" puts each two-byte character at an odd offset, so the even limit of 204800
    // falls inside one.
    msg.text = "a" + std::string(150000 * 2, '\0');
    for (size_t i = 1; i < msg.text.size(); i += 2)
        msg.text.replace(i, 2, "\xC3\xA9");
    ASSERT_EQ(msg.text.size(), 300001u);
    const std::string body = MailIndex::indexBody(msg);
    // Byte 204800 is the second byte of a character, so the cut steps back by one.
    EXPECT_EQ(body.size(), 204799u);
    EXPECT_NE(static_cast<unsigned char>(body.back()), 0xC3);

    // The explicit lengths keep the zero bytes in the strings. In the result they become spaces,
    // and the attachment names stand on a line of their own before the text.
    msg.text = std::string("x\0y", 3);
    msg.attachments = {{"a.pdf", "application/pdf", 1},
                       {std::string("b\0.txt", 6), "text/plain", 1}};
    EXPECT_EQ(MailIndex::indexBody(msg), "a.pdf b .txt\nx y");
}

// A simple model of the export: path -> subject. Random adds, changes and deletions must leave
// the index holding exactly the model.
TEST_F(IndexBuild, FollowsAModelOfAddModifyDelete) {
    std::mt19937 gen(20240601);
    std::map<std::string, std::string> model;
    int next = 0;
    for (int round = 0; round < 8; ++round) {
        const int ops = 1 + static_cast<int>(gen() % 25);
        for (int op = 0; op < ops; ++op) {
            const unsigned kind = gen() % 3;
            // An empty model leaves nothing to change or delete, so the step becomes an add.
            // Numbers are not reused, which means a deleted path does not come back.
            if (kind == 0 || model.empty()) {
                const std::string rel = name(next++);
                Eml m;
                m.subject = "s" + std::to_string(gen() % 100000);
                write(root + "/" + rel, m.text());
                model[rel] = m.subject;
            } else {
                auto it = std::next(model.begin(), static_cast<long>(gen() % model.size()));
                // The seconds set below differ from round to round, so a rewrite that keeps the
                // size still shows up as a new time in the next build.
                if (kind == 1) {
                    Eml m;
                    m.subject = "changed" + std::to_string(gen() % 100000);
                    write(root + "/" + it->first, m.text());
                    // A rewrite within the same tick must still be seen.
                    setTime(root + "/" + it->first, 1600000000 + round, op);
                    it->second = m.subject;
                } else {
                    std::remove((root + "/" + it->first).c_str());
                    model.erase(it);
                }
            }
        }
        const BuildResult r = MailIndex::build(root);
        EXPECT_EQ(r.failed, 0);
        std::map<std::string, std::string> indexed;
        // Eight rounds of at most 25 steps can add no more than 200 files, so 5000 is enough for
        // one call to return them all.
        for (const MailIndex::Row& row : MailIndex::rows(root, "", {}, 0, 5000))
            indexed[row.path] = row.subject;
        ASSERT_EQ(indexed, model) << "round " << round;
        ASSERT_EQ(MailIndex::count(root), static_cast<std::int64_t>(model.size()));
    }
}

} // namespace
