#pragma once
#include "mail/IndexDb.h"

#include <memory>
#include <string>

// Where the index lives on disk and how its connections are opened.
namespace MailIndex {

// Deletes the index file, then its "-wal", "-shm" and "-journal" companions; missing files are
// passed over.
void removeIndexFiles(const std::string& idx);

// The writer's connection to `idx`: the file checked, recreated when damaged, foreign or of
// another version (at most two attempts), the schema created when new. nullptr when it gives up.
std::shared_ptr<Db> openWriter(const std::string& idx);

// A reader's connection to `idx`; nullptr when the file does not exist or cannot be opened.
// Readers never create, check or repair the file.
std::shared_ptr<Db> openReader(const std::string& idx);

// The four write statements of the build, in the order they are prepared.
inline constexpr const char* insDocSql =
    "INSERT INTO docs(path, size, mtime, subject, from_, to_, date, folder, ts, att) "
    "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)";
inline constexpr const char* insFtsSql =
    "INSERT INTO fts(rowid, subject, from_, to_, folder, body) VALUES(?1,?2,?3,?4,?5,?6)";
inline constexpr const char* delDocSql = "DELETE FROM docs WHERE rowid = ?1";
inline constexpr const char* delFtsSql = "DELETE FROM fts WHERE rowid = ?1";

} // namespace MailIndex
