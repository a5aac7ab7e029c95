/*
 * Keeps the docs and fts tables in step when a message is stored or deleted. The two share a
 * rowid: upsert inserts the docs row first, then files the searchable text in fts under the rowid
 * SQLite gave it. Both writers work inside a savepoint, and a failing step goes through undo, so
 * that the two tables go back together. Callers hand in the old rowid when a message replaces an
 * entry.
 */
#include "mail/IndexStatements.h"

#include "mail/IndexDate.h"
#include "mail/IndexStore.h"
#include "mail/MailIndex.h"

#include <sqlite3.h>

#include <algorithm>

namespace MailIndex {
namespace {

// Swaps one byte for one byte, so the length, and with it a cut already made, stays as it was.
std::string withoutNul(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}

// "Folder/Sub/1.eml" gives "Folder/Sub"; a file directly in the root, such as "1.eml", gives an
// empty folder.
std::string folderOf(const std::string& rel) {
    const size_t slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

} // namespace

std::string indexBody(const MailParse::Message& msg) {
    std::string body;
    for (const MailParse::Attachment& a : msg.attachments) {
        if (!body.empty()) body += ' ';
        body += withoutNul(a.name);
    }
    if (!body.empty()) body += '\n';
    size_t cut = msg.text.size();
    // The cap counts the message text alone; attachment names come on top. If a two-byte character
    // fills bytes 204799 and 204800, the cut steps back to 204799 and drops it whole.
    if (cut > static_cast<size_t>(maxBodyBytes)) {
        cut = static_cast<size_t>(maxBodyBytes);
        // Never end inside a character: step back over continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(msg.text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    body += withoutNul(msg.text.substr(0, cut));
    return body;
}

std::unique_ptr<Statements> Statements::create(const std::shared_ptr<Db>& db) {
    std::unique_ptr<Statements> s(new Statements());
    s->db_ = db;
    if (!(s->insDoc_ = db->prepare(insDocSql))) return nullptr;
    if (!(s->insFts_ = db->prepare(insFtsSql))) return nullptr;
    if (!(s->delDoc_ = db->prepare(delDocSql))) return nullptr;
    if (!(s->delFts_ = db->prepare(delFtsSql))) return nullptr;
    return s;
}

// Must run inside the caller's savepoint: the second delete is tried even when the first failed,
// so one table may have changed when this returns false.
bool Statements::deleteBoth(std::int64_t rowid) {
    delFts_->bind(1, rowid);
    const int ftsRc = delFts_->stepWrite();
    delDoc_->bind(1, rowid);
    const int docRc = delDoc_->stepWrite();
    return ftsRc == SQLITE_DONE && docRc == SQLITE_DONE;
}

bool Statements::undo(const char* savepointRollback, const char* savepointRelease) {
    // ROLLBACK TO takes the changes back but leaves the savepoint open, so the release must
    // follow. The constant false lets callers return the result directly.
    db_->exec(savepointRollback);
    db_->exec(savepointRelease);
    return false;
}

bool Statements::upsert(const std::string& rel, std::int64_t size, double mtime,
                        const MailParse::Message& msg, std::optional<std::int64_t> oldRowid) {
    db_->exec("SAVEPOINT u");
    // The old row goes first because path is the primary key of docs: inserting the same path
    // beside it would fail.
    if (oldRowid && !deleteBoth(*oldRowid)) return undo("ROLLBACK TO u", "RELEASE u");

    const std::string folder = folderOf(rel);
    const std::string subject = withoutNul(msg.subject);
    const std::string from = withoutNul(msg.from);
    const std::string to = withoutNul(msg.to);
    const std::string cc = withoutNul(msg.cc);

    insDoc_->bind(1, rel);
    insDoc_->bind(2, size);
    insDoc_->bind(3, mtime);
    insDoc_->bind(4, subject);
    insDoc_->bind(5, from);
    insDoc_->bind(6, to);
    insDoc_->bind(7, withoutNul(msg.date));
    insDoc_->bind(8, folder);
    insDoc_->bind(9, parseDate(msg.date));
    insDoc_->bind(10, static_cast<std::int64_t>(msg.attachments.size()));
    if (insDoc_->stepWrite() != SQLITE_DONE) return undo("ROLLBACK TO u", "RELEASE u");

    // Read before the fts insert, since a later insert on this connection can change the value.
    const std::int64_t rowid = sqlite3_last_insert_rowid(db_->handle());
    insFts_->bind(1, rowid);
    insFts_->bind(2, subject);
    insFts_->bind(3, from);
    // Recipients in copy are searchable through to_ in fts, while docs keeps the To text alone.
    insFts_->bind(4, cc.empty() ? to : to + " " + cc);
    insFts_->bind(5, folder);
    insFts_->bind(6, indexBody(msg));
    if (insFts_->stepWrite() != SQLITE_DONE) return undo("ROLLBACK TO u", "RELEASE u");

    db_->exec("RELEASE u");
    return true;
}

bool Statements::remove(std::int64_t rowid) {
    db_->exec("SAVEPOINT r");
    if (deleteBoth(rowid)) {
        db_->exec("RELEASE r");
        return true;
    }
    return undo("ROLLBACK TO r", "RELEASE r");
}

} // namespace MailIndex
