#pragma once
#include "mail/MailParse.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// The full-text index of an export folder: one SQLite database per export in the support
// folder's "index/". No state between calls; every call opens and closes its own connection.
namespace MailIndex {

inline constexpr std::int64_t schemaVersion = 2;
inline constexpr std::int64_t maxBodyBytes = 204800;
inline constexpr std::int64_t batchSize = 200;
inline constexpr std::int64_t maxQueryWords = 16;
inline constexpr std::int64_t maxHits = 5000;

// One line of the archive list, identified by `path`.
struct Row {
    std::string path;
    std::string subject;
    std::string from;
    std::string to;
    std::string date;
    double ts = 0;
    std::string folder;
    std::int64_t attachments = 0;
    std::string snippet;
    bool operator==(const Row&) const = default;
};

// One search result.
struct Hit {
    std::string path;
    std::string subject;
    std::string from;
    std::string date;
    std::string folder;
    std::string snippet;
    bool operator==(const Hit&) const = default;
};

struct FolderCount {
    std::string folder;
    std::int64_t count = 0;
    bool operator==(const FolderCount&) const = default;
};

struct Stats {
    std::int64_t count = 0;
    std::int64_t withAttachments = 0;
    std::int64_t bytes = 0;
    double oldest = 0;
    double newest = 0;
    std::vector<FolderCount> folders;
    bool operator==(const Stats&) const = default;
};

struct Filter {
    std::optional<std::string> folder;
    std::optional<double> from;
    std::optional<double> to;
    bool onlyAttachments = false;
    bool isEmpty() const { return !folder && !from && !to && !onlyAttachments; }
    bool operator==(const Filter&) const = default;
};

struct BuildResult {
    std::int64_t indexed = 0;
    std::int64_t skipped = 0;
    std::int64_t removed = 0;
    std::int64_t failed = 0;
    bool cancelled = false;
    bool operator==(const BuildResult&) const = default;
};

// The key of an export folder: the path standardised, in Unicode NFC, trailing "/" removed.
std::string canonicalRoot(const std::string& root);

// The index file of an export folder (it need not exist).
std::string indexPath(const std::string& root);

// Reads one message from `fd`, a descriptor open on the message file that the build opened
// beneath the export without following any link; `path` (the export folder and the file's
// relative path) only names it and is never opened again. None when it cannot be read. Empty:
// MailParse::parseOpen.
using Extract = std::function<std::optional<MailParse::Message>(const std::string& path, int fd)>;
using Progress = std::function<void(std::int64_t done, std::int64_t total)>;
using ShouldContinue = std::function<bool()>;

// Brings the index of `root` up to date with its message files: new and changed files are
// stored, entries of vanished files deleted, a damaged index rebuilt once. Runs on the
// caller's thread and calls the callbacks there; one build per export at a time.
BuildResult build(const std::string& root, const Extract& extract = {},
                  const Progress& progress = {}, const ShouldContinue& shouldContinue = {});

// Ranked search hits, at most `limit` (capped at maxHits), optionally only among `paths`.
std::vector<Hit> search(const std::string& root, const std::string& query,
                        const std::optional<std::unordered_set<std::string>>& paths = {},
                        std::int64_t limit = 200);

// A page of the archive list: ranked when `query` has words, else newest first.
std::vector<Row> rows(const std::string& root, const std::string& query = {},
                      const Filter& filter = {}, std::int64_t offset = 0, std::int64_t limit = 200);

// The paths of every row the query and filter match, in the order of the pages of `rows`.
std::vector<std::string> paths(const std::string& root, const std::string& query = {},
                               const Filter& filter = {});

// The number of rows the same query and filter match; none without a readable index.
std::optional<std::int64_t> count(const std::string& root, const std::string& query = {},
                                  const Filter& filter = {});

// The totals of the index; none without a readable index.
std::optional<Stats> stats(const std::string& root);

} // namespace MailIndex
