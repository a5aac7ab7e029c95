#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace MailIndex {

class Stmt;

// One open SQLite connection of the index. Statements hold it alive, so it closes only after
// every statement prepared on it has been finalized.
class Db : public std::enable_shared_from_this<Db> {
public:
    // Opens `path` with `flags` and the default file-system layer; nullptr when that fails.
    static std::shared_ptr<Db> open(const std::string& path, int flags);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* handle() const { return h_; }

    // nullptr when the statement cannot be prepared (raises `corrupt` on 11/26).
    std::unique_ptr<Stmt> prepare(std::string_view sql);

    // Runs a plain command without a callback; raises `corrupt` on 11/26; returns the result.
    int exec(const char* sql);

    // Raises `corrupt` when `rc` says the file is damaged or no database.
    void note(int rc);

    void setBusyTimeout(int ms);

    bool corrupt = false;
    bool inTx = false;

private:
    explicit Db(sqlite3* h) : h_(h) {}
    sqlite3* h_;
};

// One prepared statement. Texts are bound by number and copied at once.
class Stmt {
public:
    Stmt(sqlite3_stmt* s, std::shared_ptr<Db> db) : s_(s), db_(std::move(db)) {}
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void bind(int n, std::string_view text);
    void bind(int n, std::int64_t value);
    void bind(int n, double value);

    // One step; the result code as SQLite gives it (raising nothing).
    int step();
    // One step of a read: raises `corrupt` on 11/26 when the result is neither a row nor done.
    int stepChecked();
    // One step of a write: raises `corrupt` on 11/26, then resets and clears the bindings.
    int stepWrite();
    void reset();

    std::string text(int col) const;
    std::int64_t int64(int col) const;
    double real(int col) const;

    Db& db() const { return *db_; }

private:
    sqlite3_stmt* s_;
    std::shared_ptr<Db> db_;
    bool fakeRow_ = false;
};

} // namespace MailIndex
