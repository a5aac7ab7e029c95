/*
 * Opens index files directly and checks when the writer accepts a file, gives up, or deletes it
 * and starts over. A hook makes a chosen database step fail and counts the connections tried,
 * which tells these outcomes apart. Other tests put damaged, outdated or foreign files in the
 * index's place and look at the schema afterwards. The rest cover file mode, the reader, the
 * removal of files and how empty and null texts are stored.
 */
#include "mail/IndexFaults.h"
#include "mail/IndexPaths.h"
#include "mail/IndexStore.h"
#include "mail/MailIndex.h"
#include "tests/mail/IndexTestSupport.h"

#include <QDir>

#include <sqlite3.h>

#include <fstream>
#include <random>
#include <sys/stat.h>

using index_testing::sqliteCli;

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Works below the level of a build, so it creates the index folder itself and needs no mail. The
// base class is set up first, because the folder's place depends on the test home.
class IndexOpen : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        QDir().mkpath(QString::fromStdString(MailIndex::indexFolder()));
    }
    void TearDown() override { MailIndex::faults::set({}); }

    // Makes `point` answer `code` on every attempt; counts the attempts (connections tried).
    void inject(std::string point, int code) {
        // The hook outlives this call, so it keeps its own copies of `point` and `code`. The
        // attempt is counted before the answer is chosen, so a failing "open" is counted too.
        MailIndex::faults::set([this, point, code](std::string_view p) {
            if (p == "open") ++attempts;
            return p == point ? code : 0;
        });
    }

    // The export path only serves to derive the index's file name; no such folder is created.
    std::string idx = MailIndex::indexPath("/exports/one");
    int attempts = 0;
};

// What an open under a lasting fault ends in: success at the first attempt, refusal without a
// second one, success after one replacement, or failure after two attempts that both dropped their
// files.
enum class Outcome { Ready, GaveUp, RebuiltOnce, StartedOverTwice };

struct OpenCase {
    const char* point;
    int code;
    bool existingIndex; // a complete index is there before the open
    Outcome outcome;
};

// The table pairs one failing step with the outcome it must have. Codes for a damaged or foreign
// file lead to a new start, while most others, such as busy, full or an input error, give up so
// that a passing trouble does not cost the index. A few steps differ: a busy quick_check and a
// failing synchronous setting are tolerated, and a statement that cannot be prepared at the end
// counts as damage.
TEST_F(IndexOpen, EveryBranchOfTheWriterOpen) {
    const std::string qc = "PRAGMA quick_check(1)";
    const std::string uv = "PRAGMA user_version";
    const OpenCase cases[] = {
        {"create", SQLITE_CANTOPEN, false, Outcome::GaveUp},
        {"open", SQLITE_CANTOPEN, false, Outcome::StartedOverTwice},
        {"open", SQLITE_CANTOPEN, true, Outcome::StartedOverTwice},
        {"prepare:PRAGMA quick_check(1)", SQLITE_CORRUPT, true, Outcome::StartedOverTwice},
        {"prepare:PRAGMA quick_check(1)", SQLITE_NOTADB, true, Outcome::StartedOverTwice},
        {"prepare:PRAGMA quick_check(1)", SQLITE_ERROR, true, Outcome::GaveUp},
        {"step:PRAGMA quick_check(1)", SQLITE_ROW, true, Outcome::StartedOverTwice},
        {"step:PRAGMA quick_check(1)", SQLITE_CORRUPT, true, Outcome::StartedOverTwice},
        {"step:PRAGMA quick_check(1)", SQLITE_BUSY, true, Outcome::Ready},
        {"step:PRAGMA quick_check(1)", SQLITE_DONE, true, Outcome::Ready},
        {"exec:PRAGMA journal_mode=WAL", SQLITE_CORRUPT, true, Outcome::StartedOverTwice},
        {"exec:PRAGMA journal_mode=WAL", SQLITE_IOERR, true, Outcome::GaveUp},
        {"exec:PRAGMA synchronous=NORMAL", SQLITE_ERROR, true, Outcome::Ready},
        {"prepare:PRAGMA user_version", SQLITE_NOTADB, true, Outcome::StartedOverTwice},
        {"prepare:PRAGMA user_version", SQLITE_ERROR, true, Outcome::GaveUp},
        {"step:PRAGMA user_version", SQLITE_DONE, true, Outcome::GaveUp},
        {"step:PRAGMA user_version", SQLITE_CORRUPT, true, Outcome::StartedOverTwice},
        {"exec:INSERT INTO fts(fts) VALUES('integrity-check')", SQLITE_CORRUPT_VTAB, true,
         Outcome::RebuiltOnce},
        {"exec:INSERT INTO fts(fts) VALUES('integrity-check')", SQLITE_BUSY, true, Outcome::GaveUp},
        {"exec:BEGIN IMMEDIATE", SQLITE_BUSY, false, Outcome::GaveUp},
        {"exec:CREATE INDEX IF NOT EXISTS docs_folder ON docs(folder)", SQLITE_FULL, false,
         Outcome::GaveUp},
        {"exec:PRAGMA user_version=2", SQLITE_CORRUPT, false, Outcome::StartedOverTwice},
        {"exec:COMMIT", SQLITE_NOTADB, false, Outcome::StartedOverTwice},
        {"prepare:DELETE FROM fts WHERE rowid = ?1", SQLITE_ERROR, true, Outcome::StartedOverTwice},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(std::string(c.point) + " " + std::to_string(c.code));
        // The hook must be off while the case is prepared, or the fault would already hit the
        // creation of the existing index.
        MailIndex::faults::set({});
        MailIndex::removeIndexFiles(idx);
        if (c.existingIndex) ASSERT_TRUE(MailIndex::openWriter(idx));
        attempts = 0;
        inject(c.point, c.code);
        // The writer is a temporary that is destroyed at the end of this statement, so the file is
        // no longer held open when the checks look at it.
        const bool ready = static_cast<bool>(MailIndex::openWriter(idx));
        MailIndex::faults::set({});
        switch (c.outcome) {
        case Outcome::Ready:
            EXPECT_TRUE(ready);
            EXPECT_EQ(attempts, 1);
            break;
        case Outcome::GaveUp:
            EXPECT_FALSE(ready);
            // Zero attempts are allowed because a failing "create" stops before a connection is
            // opened.
            EXPECT_LE(attempts, 1);
            // Giving up leaves the file where it is (created or found).
            EXPECT_EQ(exists(idx), std::string(c.point) != "create");
            break;
        case Outcome::RebuiltOnce:
            // The second attempt finds a new empty file, which needs no integrity check.
            EXPECT_TRUE(ready);
            EXPECT_EQ(attempts, 2);
            EXPECT_EQ(sqliteCli(idx, "SELECT count(*) FROM docs"), "0");
            break;
        case Outcome::StartedOverTwice:
            EXPECT_FALSE(ready);
            EXPECT_EQ(attempts, 2);
            EXPECT_FALSE(exists(idx)) << "the files of the last attempt stay deleted";
            break;
        }
        // Runs with the hook cleared, so the version is read from the file as the refused open
        // left it.
        if (c.existingIndex && c.outcome == Outcome::GaveUp) {
            // What a refused open found stays as it was.
            EXPECT_EQ(sqliteCli(idx, "PRAGMA user_version"), "2");
        }
    }
}

// The hook compares the whole statement, so this text must match the one executed character for
// character. The tables are made in a transaction: after the failure the file holds no tables and
// its version is still 0, which lets a later open treat it as new.
TEST_F(IndexOpen, AFailedSchemaLeavesNothingBehind) {
    inject("exec:CREATE VIRTUAL TABLE IF NOT EXISTS fts USING fts5(subject, from_, to_, folder, "
           "body, tokenize='unicode61 remove_diacritics 2', prefix='2 3')",
           SQLITE_ERROR);
    EXPECT_FALSE(MailIndex::openWriter(idx));
    MailIndex::faults::set({});
    EXPECT_EQ(sqliteCli(idx, "SELECT count(*) FROM sqlite_master"), "0");
    EXPECT_EQ(sqliteCli(idx, "PRAGMA user_version"), "0");
}

TEST_F(IndexOpen, OneStartOverThenReady) {
    int opens = 0;
    MailIndex::faults::set([&](std::string_view p) {
        // Only the first connection fails. The second attempt starts with a new file and must end
        // with a complete index.
        if (p == "open" && ++opens == 1) return SQLITE_CANTOPEN;
        return 0;
    });
    EXPECT_TRUE(MailIndex::openWriter(idx));
    MailIndex::faults::set({});
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(sqliteCli(idx, "PRAGMA user_version"), "2");
}

// Takes away one database index and adds an outdated one while the version stays 2. The next open
// corrects both in place, and the row that survives shows the file was not rebuilt.
TEST_F(IndexOpen, AnIndexWithoutTheOrderIndexGainsItAndKeepsItsRows) {
    ASSERT_TRUE(MailIndex::openWriter(idx));
    sqliteCli(idx, "DROP INDEX docs_order; CREATE INDEX docs_ts ON docs(ts); "
                   "INSERT INTO docs(path, ts) VALUES('a.eml', 1);");
    EXPECT_TRUE(MailIndex::openWriter(idx));
    EXPECT_EQ(sqliteCli(idx, "SELECT count(*) FROM sqlite_master WHERE name = 'docs_order'"), "1");
    EXPECT_EQ(sqliteCli(idx, "SELECT count(*) FROM sqlite_master WHERE name = 'docs_ts'"), "0");
    EXPECT_EQ(sqliteCli(idx, "SELECT path FROM docs"), "a.eml");
}

void writeBytes(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string randomBytes(size_t n) {
    std::mt19937 gen(42);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(gen());
    return out;
}

// Covers content that is no database, a lower and a higher version number, and a file cut short.
// Each must be replaced within a single open.
TEST_F(IndexOpen, DamagedForeignOrOutdatedFilesAreRebuilt) {
    struct Damage {
        const char* name;
        std::function<void()> make;
    };
    const Damage damages[] = {
        {"random bytes", [&] { writeBytes(idx, randomBytes(64 * 1024)); }},
        {"version 1", [&] { sqliteCli(idx, "CREATE TABLE docs(x); PRAGMA user_version=1;"); }},
        {"version 3", [&] { sqliteCli(idx, "CREATE TABLE old(x); PRAGMA user_version=3;"); }},
        {"truncated",
         [&] {
             ASSERT_TRUE(MailIndex::openWriter(idx));
             // Leaving write-ahead mode moves everything into the main file, so cutting it really
             // loses data. The 40 rows of 3000 random bytes add up to 120000 bytes, far more than
             // the 20480 kept by the truncation.
             sqliteCli(idx, "PRAGMA journal_mode=DELETE; CREATE TABLE pad(x); "
                            "INSERT INTO pad SELECT randomblob(3000) FROM generate_series(1,40);");
             ASSERT_EQ(::truncate(idx.c_str(), 4096 * 5), 0);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        MailIndex::removeIndexFiles(idx);
        d.make();
        ASSERT_TRUE(exists(idx));
        EXPECT_TRUE(MailIndex::openWriter(idx));
        EXPECT_EQ(sqliteCli(idx, "PRAGMA user_version"), "2");
        // Lists known names only. "old" and "pad" would appear if the damaged file had been
        // repaired or extended instead of replaced.
        EXPECT_EQ(sqliteCli(idx,
                            "SELECT group_concat(name, ' ') FROM (SELECT name FROM "
                            "sqlite_master WHERE type IN ('table','index') AND name IN "
                            "('docs','docs_order','docs_folder','fts','old','pad') ORDER BY name)"),
                  "docs docs_folder docs_order fts");
    }
}

TEST_F(IndexOpen, WriterSetsTheFileModeAndWriteAheadLog) {
    // An empty file is a valid new database for SQLite, so this checks that the writer tightens
    // the mode of a file it did not create. Write-ahead mode is recorded in the file, which is why
    // another connection can read it back.
    writeBytes(idx, "");
    ASSERT_EQ(::chmod(idx.c_str(), 0644), 0);
    ASSERT_TRUE(MailIndex::openWriter(idx));
    struct stat st {};
    ASSERT_EQ(::stat(idx.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(sqliteCli(idx, "PRAGMA journal_mode"), "wal");
}

// The reader fails on a missing index and must not leave an empty file, which could later pass for
// an index without mail.
TEST_F(IndexOpen, ReaderNeverCreatesTheFile) {
    EXPECT_FALSE(MailIndex::openReader(idx));
    EXPECT_FALSE(exists(idx));
    ASSERT_TRUE(MailIndex::openWriter(idx));
    EXPECT_TRUE(MailIndex::openReader(idx));
}

TEST_F(IndexOpen, RemoveIndexFilesTakesTheCompanionsToo) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        writeBytes(idx + suffix, "x");
    MailIndex::removeIndexFiles(idx);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(exists(idx + suffix));
    MailIndex::removeIndexFiles(idx); // nothing left: passes silently
}

// An empty text and a missing value are stored differently but read back the same. The subject is
// bound to "" and keeps the type text; from_ is never bound, so SQLite stores null, and text()
// turns that into an empty string.
TEST_F(IndexOpen, EmptyTextsStayTextsAndNullReadsEmpty) {
    auto db = MailIndex::openWriter(idx);
    ASSERT_TRUE(db);
    auto ins = db->prepare(MailIndex::insDocSql);
    ASSERT_TRUE(ins);
    // Parameters are numbered from 1, while the columns read below are numbered from 0.
    ins->bind(1, std::string_view("a.eml"));
    ins->bind(4, std::string_view(""));
    ins->bind(10, std::int64_t{0});
    EXPECT_EQ(ins->stepWrite(), SQLITE_DONE);
    auto read = db->prepare("SELECT typeof(subject), subject, typeof(from_), from_ FROM docs");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->stepChecked(), SQLITE_ROW);
    EXPECT_EQ(read->text(0), "text");
    EXPECT_EQ(read->text(1), "");
    EXPECT_EQ(read->text(2), "null");
    EXPECT_EQ(read->text(3), "");
}

} // namespace
