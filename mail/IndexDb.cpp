/*
 * Wraps an SQLite connection and its prepared statements so that lifetime and error handling stay
 * in one place. Opening, preparing, running and stepping first ask faults::check, and a non-zero
 * answer stands in for SQLite's own result code. Db::note turns codes that mean a damaged file
 * into the connection's corrupt flag, which nothing here lowers again.
 */
#include "mail/IndexDb.h"

#include "mail/IndexFaults.h"

#include <sqlite3.h>

namespace MailIndex {
namespace {

// The low byte is the primary code: the extended code 267 gives 267 & 0xff = 11, which is
// SQLITE_CORRUPT.
bool isCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

std::shared_ptr<Db> Db::open(const std::string& path, int flags) {
    sqlite3* h = nullptr;
    int rc = faults::check("open", {});
    if (rc == 0) rc = sqlite3_open_v2(path.c_str(), &h, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and it must still be closed.
        if (h) sqlite3_close(h);
        return nullptr;
    }
    return std::shared_ptr<Db>(new Db(h));
}

Db::~Db() {
    sqlite3_close(h_);
}

void Db::note(int rc) {
    if (isCorruptCode(rc)) corrupt = true;
}

void Db::setBusyTimeout(int ms) {
    sqlite3_busy_timeout(h_, ms);
}

std::unique_ptr<Stmt> Db::prepare(std::string_view sql) {
    sqlite3_stmt* s = nullptr;
    int rc = faults::check("prepare", sql);
    if (rc == 0) rc = sqlite3_prepare_v2(h_, sql.data(), static_cast<int>(sql.size()), &s, nullptr);
    // Text without a statement, such as a lone comment, gives SQLITE_OK and a null pointer; it
    // counts as a failure but raises no flag.
    if (rc != SQLITE_OK || !s) {
        note(rc);
        sqlite3_finalize(s);
        return nullptr;
    }
    return std::make_unique<Stmt>(s, shared_from_this());
}

int Db::exec(const char* sql) {
    int rc = faults::check("exec", sql);
    if (rc == 0) rc = sqlite3_exec(h_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) note(rc);
    return rc;
}

Stmt::~Stmt() {
    // Runs before the member db_ lets go of the connection, which may be the last reference to it.
    sqlite3_finalize(s_);
}

void Stmt::bind(int n, std::string_view text) {
    // An empty text is bound as an empty text, never as NULL.
    sqlite3_bind_text64(s_, n, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

void Stmt::bind(int n, std::int64_t value) {
    sqlite3_bind_int64(s_, n, value);
}

void Stmt::bind(int n, double value) {
    sqlite3_bind_double(s_, n, value);
}

int Stmt::step() {
    fakeRow_ = false;
    if (const int injected = faults::check("step", sqlite3_sql(s_))) {
        fakeRow_ = injected == SQLITE_ROW;
        return injected;
    }
    return sqlite3_step(s_);
}

int Stmt::stepChecked() {
    const int rc = step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_->note(rc);
    return rc;
}

int Stmt::stepWrite() {
    const int rc = stepChecked();
    reset();
    return rc;
}

void Stmt::reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    fakeRow_ = false;
}

std::string Stmt::text(int col) const {
    if (fakeRow_) return {};
    // The text is fetched before its byte count, since the fetch may convert the value; the count
    // keeps embedded zero bytes.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    if (!p) return {};
    return std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col)));
}

std::int64_t Stmt::int64(int col) const {
    return fakeRow_ ? 0 : sqlite3_column_int64(s_, col);
}

double Stmt::real(int col) const {
    return fakeRow_ ? 0.0 : sqlite3_column_double(s_, col);
}

} // namespace MailIndex
