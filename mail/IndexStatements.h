#pragma once
#include "mail/IndexDb.h"
#include "mail/MailParse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace MailIndex {

// The text stored in the body column: the attachment names, a line feed, then the message text
// cut to at most maxBodyBytes on a character boundary; NUL characters become spaces.
std::string indexBody(const MailParse::Message& msg);

// The write statements of one writer connection, prepared once and reused for every file.
class Statements {
public:
    // nullptr when any of the four cannot be prepared.
    static std::unique_ptr<Statements> create(const std::shared_ptr<Db>& db);

    // Stores one message in place of its old entry, all or nothing.
    bool upsert(const std::string& rel, std::int64_t size, double mtime,
                const MailParse::Message& msg, std::optional<std::int64_t> oldRowid);

    // Deletes one entry, all or nothing.
    bool remove(std::int64_t rowid);

private:
    Statements() = default;
    bool deleteBoth(std::int64_t rowid);
    bool undo(const char* savepointRollback, const char* savepointRelease);

    std::unique_ptr<Stmt> insDoc_, insFts_, delDoc_, delFts_;
    std::shared_ptr<Db> db_;
};

} // namespace MailIndex
