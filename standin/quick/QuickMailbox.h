#pragma once
// What the engine's quick front reads of the mailbox, in plain C++ over POSIX: where it is,
// whether the mail client can be driven, and where the asked messages lie by the id index and
// the change journal. Every reader answers "none" when only the whole engine can tell.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace QuickMailbox {

bool exists(const std::string& path);
bool isFile(const std::string& path);
// Printable ASCII only: text every reader reads alike.
bool printable(std::string_view text);
// Without the white space the engine's readers trim.
std::string_view trimmed(std::string_view text);

// An exclusive flock on "<file>.lock", as every writer of the file takes it.
class Lock {
public:
    explicit Lock(const std::string& file);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// The mailbox root as an absolute path without "." or ".." parts, doubled or final "/".
std::optional<std::string> mailboxTop();
// The mail client can be driven as the facts file tells it, read as the engine reads it.
bool clientDrivable(const std::string& root);
// The support folder, once the engine has made it with its private staging folder.
std::optional<std::string> supportFolder();

struct Where {
    std::string dir, base; // the folder's Maildir directory, the message's unique name
    bool deletedItems = false;
    int64_t folder = 0;
    std::string dirName;              // the folder's Maildir++ name, "" for the Inbox
    std::optional<std::string> facts; // its latest facts row, when the index or journal holds it
    // Its account's Deleted Items, when the table and the disk hold it plainly.
    struct Trash {
        int64_t folder = 0;
        std::string dir;
    };
    std::optional<Trash> trash;
};

struct Places {
    std::map<int64_t, Where> where;
    int64_t journalBytes = 0; // where the change journal's whole lines end
};

// Where each asked message lies by the id table and the change journal; an id they do not hold
// (handed out and gone) has no entry. None when only the whole look can tell. The caller holds
// the id table's lock (a Lock on "<root>/ids.tsv").
// Without `withFacts` the index's facts rows are not read (a question of where messages lie).
std::optional<Places> places(const std::string& root, const std::set<int64_t>& asked,
                             bool withFacts);

// The Maildir unique names among `wanted` that the folder's cur and new hold as files.
std::set<std::string> present(const std::string& folderDir, const std::set<std::string>& wanted);

// The file of a unique name in a folder, as the engine's opening of a few messages finds it:
// first under the names messages most often carry, then the first name in order in cur, then
// in new.
struct Found {
    std::string path, name;
    bool inNew = false;
};
std::optional<Found> fileOf(const std::string& folderDir, const std::string& base);

} // namespace QuickMailbox
