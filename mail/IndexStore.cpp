#include "mail/IndexStore.h"

#include "mail/IndexFaults.h"
#include "mail/MailIndex.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace MailIndex {
namespace {

constexpr int writerBusyMs = 5000;
constexpr int readerBusyMs = 3000;

// The list's order, newest first: a page deep in the list skips index entries only.
constexpr const char* orderIndexSql =
    "CREATE INDEX IF NOT EXISTS docs_order ON docs(ts DESC, path)";

const char* const schema[] = {
    "CREATE TABLE IF NOT EXISTS docs(path TEXT PRIMARY KEY, size INTEGER, mtime REAL, subject "
    "TEXT, from_ TEXT, to_ TEXT, date TEXT, folder TEXT, ts REAL, att INTEGER NOT NULL DEFAULT 0)",
    orderIndexSql,
    "CREATE INDEX IF NOT EXISTS docs_folder ON docs(folder)",
    "CREATE VIRTUAL TABLE IF NOT EXISTS fts USING fts5(subject, from_, to_, folder, body, "
    "tokenize='unicode61 remove_diacritics 2', prefix='2 3')",
};

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool createEmptyFile(const std::string& idx) {
    if (faults::check("create", {}) != 0) return false;
    const int fd = ::open(idx.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The outcome of one attempt at opening the writer.
enum class Attempt { Ready, StartOver, GiveUp };

Attempt startOverIfCorrupt(const Db& db) {
    return db.corrupt ? Attempt::StartOver : Attempt::GiveUp;
}

Attempt quickCheck(Db& db) {
    auto check = db.prepare("PRAGMA quick_check(1)");
    if (!check) return startOverIfCorrupt(db);
    const int rc = check->stepChecked();
    if (rc == SQLITE_ROW) return check->text(0) == "ok" ? Attempt::Ready : Attempt::StartOver;
    return db.corrupt ? Attempt::StartOver : Attempt::Ready;
}

// Reads the user version into `version` (left empty when no row answers); false when the
// pragma cannot be prepared.
bool readUserVersion(Db& db, std::optional<std::int64_t>& version) {
    auto stmt = db.prepare("PRAGMA user_version");
    if (!stmt) return false;
    if (stmt->stepChecked() == SQLITE_ROW) version = stmt->int64(0);
    return true;
}

Attempt createSchema(Db& db) {
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(schemaVersion);
    bool ok = db.exec("BEGIN IMMEDIATE") == SQLITE_OK;
    for (const char* sql : schema)
        ok = ok && db.exec(sql) == SQLITE_OK;
    ok = ok && db.exec(setVersion.c_str()) == SQLITE_OK;
    ok = ok && db.exec("COMMIT") == SQLITE_OK;
    if (ok) return Attempt::Ready;
    db.exec("ROLLBACK");
    return startOverIfCorrupt(db);
}

bool writeStatementsPrepare(Db& db) {
    for (const char* sql : {insDocSql, insFtsSql, delDocSql, delFtsSql})
        if (!db.prepare(sql)) return false;
    return true;
}

Attempt openOnce(const std::string& idx, std::shared_ptr<Db>& out) {
    if (!fileExists(idx) && !createEmptyFile(idx)) return Attempt::GiveUp;
    ::chmod(idx.c_str(), 0600);
    auto db = Db::open(idx, SQLITE_OPEN_READWRITE);
    if (!db) return Attempt::StartOver;
    db->setBusyTimeout(writerBusyMs);

    if (const Attempt a = quickCheck(*db); a != Attempt::Ready) return a;
    if (db->exec("PRAGMA journal_mode=WAL") != SQLITE_OK) return startOverIfCorrupt(*db);
    db->exec("PRAGMA synchronous=NORMAL");

    std::optional<std::int64_t> version;
    if (!readUserVersion(*db, version) || !version) return startOverIfCorrupt(*db);
    if (*version == schemaVersion) {
        if (db->exec("INSERT INTO fts(fts) VALUES('integrity-check')") != SQLITE_OK)
            return startOverIfCorrupt(*db);
        // Indexes written before the order index gain it once, and lose the index on the time
        // alone it replaces, which every write would still keep up to date. The answers are the
        // same either way, only slower, so a failure here is not the open's.
        db->exec(orderIndexSql);
        db->exec("DROP INDEX IF EXISTS docs_ts");
    } else if (*version == 0) {
        if (const Attempt a = createSchema(*db); a != Attempt::Ready) return a;
    } else {
        return Attempt::StartOver;
    }

    if (!writeStatementsPrepare(*db)) return Attempt::StartOver;
    out = std::move(db);
    return Attempt::Ready;
}

} // namespace

void removeIndexFiles(const std::string& idx) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((idx + suffix).c_str());
}

std::shared_ptr<Db> openWriter(const std::string& idx) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::shared_ptr<Db> db;
        switch (openOnce(idx, db)) {
        case Attempt::Ready:
            return db;
        case Attempt::GiveUp:
            return nullptr;
        case Attempt::StartOver:
            break;
        }
        // The connection of the failed attempt is closed before its files go.
        db.reset();
        removeIndexFiles(idx);
    }
    return nullptr;
}

std::shared_ptr<Db> openReader(const std::string& idx) {
    if (!fileExists(idx)) return nullptr;
    auto db = Db::open(idx, SQLITE_OPEN_READWRITE);
    if (db) db->setBusyTimeout(readerBusyMs);
    return db;
}

} // namespace MailIndex
