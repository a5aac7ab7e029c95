// The full-text query builder: whatever the user types, the expression it builds must be
// accepted by FTS5 as one query.
#include "mail/IndexQueryText.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Built on the first call and kept for the life of the process, so each input costs one query, not
// a new database. A failed setup aborts at once and cannot pass for a rejected query.
sqlite3_stmt* matchStatement() {
    static sqlite3_stmt* statement = [] {
        sqlite3* db = nullptr;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
            sqlite3_exec(db,
                         "CREATE VIRTUAL TABLE t USING fts5(body, tokenize='unicode61 "
                         "remove_diacritics 2', prefix='2 3');"
                         "INSERT INTO t VALUES('some words here');",
                         nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT rowid FROM t WHERE t MATCH ?1", -1, &s, nullptr) !=
                SQLITE_OK)
            std::abort();
        return s;
    }();
    return statement;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto query = MailIndex::ftsQuery(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!query) return 0;
    sqlite3_stmt* s = matchStatement();
    // The reset must come before the bind, since SQLite refuses to bind to a statement that is
    // still being stepped.
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, query->data(), static_cast<int>(query->size()), SQLITE_TRANSIENT);
    int rc;
    // FTS5 parses the bound expression only when stepped, so a malformed one shows up here as a
    // code other than SQLITE_DONE.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) std::abort();
    return 0;
}
