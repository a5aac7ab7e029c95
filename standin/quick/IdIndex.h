#pragma once
// The id table in a form a question about a few messages can look up without reading it all:
// fixed-width records sorted by id, found by binary search in a mapped file. It holds what the
// table's reader takes from each row and names the table version it was made from (device,
// inode, size, times): an index that does not name the table as it is now is never used. With
// each message it keeps that message's latest row of the facts table, which counts only while
// the facts table is the version the index names too. Plain C++, so the engine's quick front can
// read it without Qt.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace IdIndex {

inline constexpr const char* kFileName = "ids-index.bin";

struct Stamp {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
    bool operator==(const Stamp&) const = default;
};

// The stamp of the regular file at `path` (a link is not followed), or none.
std::optional<Stamp> stampOf(const std::string& path);

struct Folder {
    int64_t id = 0;
    uint32_t rows = 0;      // rows the table holds for this id
    bool usableDir = false; // the directory name is one a folder may have
    bool deletedItems = false;
    std::string accountDir, dirName;
};

struct Message {
    int64_t id = 0;
    uint32_t rows = 0;    // rows with a folder and a name
    bool damaged = false; // a row whose folder is not plain digits
    bool cleanBase = false;
    int64_t folder = 0; // of the first row
    std::string base;
    std::string facts; // its latest facts row with its line feed; empty when it has none
};

// Writes the index of a table whose stamp is `table` (atomically, not synchronised: it is a
// cache, made again when missing), first removing what a writer killed midway left beside it;
// the caller holds the table's lock, so no other writer is at work. False when it could not
// be written.
bool write(const std::string& path, const Stamp& table, const Stamp& facts, int64_t next,
           std::vector<Folder> folders, std::vector<Message> messages);

struct FolderRecord;

// A mapped index, usable only when it names `table` and its records fit the file.
class Reader {
public:
    Reader(const std::string& path, const Stamp& table);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool usable() const { return data_ != nullptr; }
    // Whether the facts rows it holds are those of the facts table with this stamp.
    bool factsFrom(const Stamp& facts) const;
    int64_t next() const;
    std::optional<Folder> folder(int64_t id) const;
    // Every folder record, by id; none when one reaches past the file.
    std::optional<std::vector<Folder>> folders() const;
    // Without `withFacts` the facts row is left empty and not read, so a question about where
    // messages lie touches only their records and names.
    std::optional<Message> message(int64_t id, bool withFacts = true) const;
    // The ids of the messages whose row places them in one of `folders`, and of those with a
    // damaged row or more than one (which may lie anywhere), in id order.
    std::vector<int64_t> idsIn(const std::set<int64_t>& folders) const;

private:
    std::optional<std::string_view> text(uint32_t offset, uint32_t length) const;
    const unsigned char* messageRecords() const;
    std::optional<Folder> folderOf(const FolderRecord& r) const;

    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
    uint64_t folders_ = 0, messages_ = 0, strings_ = 0;
};

} // namespace IdIndex
