#include "mail/IndexCandidates.h"
#include "mail/IndexPaths.h"
#include "mail/IndexStatements.h"
#include "mail/IndexStore.h"
#include "mail/MailIndex.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace MailIndex {
namespace {

struct Entry {
    std::int64_t rowid = 0;
    std::int64_t size = 0;
    double mtime = 0;
};

// Two builds of one export in this process would otherwise race: a rebuild after corruption
// deletes the files under the other build's open connection.
std::mutex& rootLock(const std::string& key) {
    static std::mutex guard;
    static std::map<std::string, std::mutex> locks;
    std::lock_guard<std::mutex> lock(guard);
    return locks[key];
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// What a listed file that is not on disk leaves behind when it lives in cloud storage.
std::string placeholderOf(const std::string& full) {
    const size_t slash = full.rfind('/');
    return full.substr(0, slash) + "/." + full.substr(slash + 1) + ".icloud";
}

// An update with nothing to change looks at its files with up to this many threads, one for
// each run of at least this many files.
constexpr size_t kLookingThreads = 4;
constexpr size_t kFilesPerLookingThread = 500;

double modificationTime(const struct stat& st) {
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

// The files of an export looked up from their folder, which stays open while the files of one
// folder follow each other, instead of from the root of the file system each time. A folder is
// reached from the export without following links.
class FolderStat {
public:
    enum class Found { file, other, missing, throughLink };

    explicit FolderStat(const std::string& base) : base_(base) {}
    ~FolderStat() { close(); }
    FolderStat(const FolderStat&) = delete;
    FolderStat& operator=(const FolderStat&) = delete;

    // What is at base + rel, the file itself not followed; `st` is filled for a file.
    Found lookUp(const std::string& rel, struct stat& st) {
        const size_t slash = rel.rfind('/');
        const std::string_view folder(rel.data(), slash == std::string::npos ? 0 : slash);
        if (!opened_ || folder != folder_) open(folder);
        if (fd_ < 0) return folderError_ == ENOENT ? Found::missing : Found::throughLink;
        const char* name = rel.c_str() + (slash == std::string::npos ? 0 : slash + 1);
        if (::fstatat(fd_, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Found::missing;
        return S_ISREG(st.st_mode) ? Found::file : Found::other;
    }

private:
    void open(std::string_view folder) {
        close();
        opened_ = true;
        folder_ = folder;
        fd_ = ::open(base_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        size_t at = 0;
        while (fd_ >= 0 && at < folder.size()) {
            size_t end = folder.find('/', at);
            if (end == std::string_view::npos) end = folder.size();
            const std::string name(folder.substr(at, end - at));
            at = end + 1;
            if (name.empty() || name == ".") continue; // "a//b" and "a/./b" are "a/b"
            const int next =
                ::openat(fd_, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            folderError_ = next < 0 ? errno : 0;
            ::close(fd_);
            fd_ = next;
        }
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        folderError_ = ENOENT;
    }
    const std::string& base_;
    std::string folder_;
    bool opened_ = false;
    int fd_ = -1;
    int folderError_ = ENOENT;
};

// The index's entries as an update compares them with the files: their paths in one block of
// text, sorted for lookup. Reading them costs one allocation per entry less than a map would.
class StoredFiles {
public:
    struct Stored {
        size_t offset = 0; // of the path in the block
        size_t length = 0;
        std::int64_t size = 0;
        double mtime = 0;
    };

    // False when the entries cannot be read.
    bool read(Db& db) {
        auto select = db.prepare("SELECT path, size, mtime FROM docs");
        if (!select) return false;
        int rc;
        while ((rc = select->step()) == SQLITE_ROW) {
            const std::string path = select->text(0);
            stored_.push_back({paths_.size(), path.size(), select->int64(1), select->real(2)});
            paths_ += path;
        }
        if (rc != SQLITE_DONE) {
            db.note(rc);
            return false;
        }
        std::sort(stored_.begin(), stored_.end(),
                  [&](const Stored& a, const Stored& b) { return pathOf(a) < pathOf(b); });
        return true;
    }

    const Stored* find(std::string_view path) const {
        const auto it =
            std::lower_bound(stored_.begin(), stored_.end(), path,
                             [&](const Stored& s, std::string_view p) { return pathOf(s) < p; });
        return it != stored_.end() && pathOf(*it) == path ? &*it : nullptr;
    }

    size_t count() const { return stored_.size(); }

private:
    std::string_view pathOf(const Stored& s) const {
        return std::string_view(paths_).substr(s.offset, s.length);
    }
    std::string paths_;
    std::vector<Stored> stored_;
};

std::optional<MailParse::Message> defaultExtract(const std::string&, int fd) {
    return MailParse::parseOpen(fd, MailParse::kDefaultMaxBytes);
}

// One pass of the update.
class Pass {
public:
    Pass(const std::string& root, const Extract& extract, const Progress& progress,
         const ShouldContinue& shouldContinue)
        : root_(root), extract_(extract ? extract : Extract(defaultExtract)), progress_(progress),
          shouldContinue_(shouldContinue) {}

    // The result, and whether the index must be deleted and built again.
    std::pair<BuildResult, bool> run();

private:
    bool keepGoing() const { return !shouldContinue_ || shouldContinue_(); }
    void report(std::int64_t done, std::int64_t total) const {
        if (progress_) progress_(done, total);
    }
    bool begin();
    void commit();
    enum class Change { Stored, Removed };
    void countChange(Change change, bool ok);
    bool readEntries(Db& db, size_t expected);
    // What the file phase does with a file that needs no write.
    enum class Unchanged : char { skipped, placeholderKept, failed };
    std::optional<std::vector<Unchanged>> readUnchanged(const Candidates& list);
    void unchangedPhase(const std::vector<Unchanged>& files);
    bool removalPhase(const Candidates& list);
    void filePhase(const Candidates& list);
    bool storeFile(const std::string& rel, const std::string& full, const Beneath::File& file,
                   const Entry* old);
    void missingFile(const std::string& full, const Entry* old);

    const std::string& root_;
    Extract extract_;
    const Progress& progress_;
    const ShouldContinue& shouldContinue_;

    std::string base_;
    // Every message is opened beneath it, never by its full path.
    std::optional<Beneath::Root> folder_;
    std::shared_ptr<Db> db_;
    std::unique_ptr<Statements> stmts_;
    std::unordered_map<std::string, Entry> existing_;
    BuildResult result_;
    std::int64_t pending_ = 0;
    // What the open batch changed, undone from the counts when its COMMIT fails.
    std::int64_t batchIndexed_ = 0;
    std::int64_t batchRemoved_ = 0;
};

bool Pass::begin() {
    if (db_->inTx) return true;
    if (db_->exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    db_->inTx = true;
    return true;
}

void Pass::commit() {
    if (pending_ > 0 || db_->inTx) {
        if (db_->exec("COMMIT") != SQLITE_OK) {
            // The batch did not land: close what is still open and count it as failed.
            if (!sqlite3_get_autocommit(db_->handle())) db_->exec("ROLLBACK");
            result_.indexed -= batchIndexed_;
            result_.removed -= batchRemoved_;
            result_.failed += batchIndexed_ + batchRemoved_;
        }
    }
    db_->inTx = false;
    pending_ = 0;
    batchIndexed_ = 0;
    batchRemoved_ = 0;
}

// Counts one change of the open batch (failed ones too) and closes the batch when it is full.
void Pass::countChange(Change change, bool ok) {
    if (!ok) {
        ++result_.failed;
    } else if (change == Change::Stored) {
        ++result_.indexed;
        ++batchIndexed_;
    } else {
        ++result_.removed;
        ++batchRemoved_;
    }
    if (++pending_ >= batchSize) commit();
}

bool Pass::readEntries(Db& db, size_t expected) {
    existing_.clear();
    existing_.reserve(expected);
    auto select = db.prepare("SELECT rowid, path, size, mtime FROM docs");
    if (!select) return false;
    int rc;
    while ((rc = select->step()) == SQLITE_ROW)
        existing_[select->text(1)] = Entry{select->int64(0), select->int64(2), select->real(3)};
    if (rc != SQLITE_DONE) db.note(rc);
    return true;
}

// When the update would write nothing (no entry to remove, no file new or changed, no entry of
// a vanished file), what the file phase would count for each listed file; none otherwise. The
// entries are read through a reader's connection: an update with nothing to do skips the
// writer's checks of the whole file, which a later update that writes still runs.
std::optional<std::vector<Pass::Unchanged>> Pass::readUnchanged(const Candidates& list) {
    const std::shared_ptr<Db> reader = openReader(indexPath(root_));
    if (!reader) return std::nullopt;
    auto version = reader->prepare("PRAGMA user_version");
    if (!version || version->stepChecked() != SQLITE_ROW || version->int64(0) != schemaVersion)
        return std::nullopt;
    version.reset();
    StoredFiles stored;
    if (!stored.read(*reader) || reader->corrupt) return std::nullopt;
    std::vector<Unchanged> files(list.paths.size());
    std::atomic<bool> differs = false;
    std::atomic<size_t> listedEntries = 0;
    // Judges the listed files from `start` to `end`, until one of any run differs.
    const auto judge = [&](size_t start, size_t end) {
        FolderStat folders(base_);
        size_t listed = 0;
        for (size_t i = start; i < end && !differs.load(std::memory_order_relaxed); ++i) {
            const std::string& rel = list.paths[i];
            const StoredFiles::Stored* old = stored.find(rel);
            if (old) ++listed;
            struct stat st {};
            const FolderStat::Found at = folders.lookUp(rel, st);
            bool same = at != FolderStat::Found::throughLink;
            if (same && at == FolderStat::Found::file) {
                same = old && old->size == st.st_size && old->mtime == modificationTime(st);
                files[i] = Unchanged::skipped;
            } else if (same && entryExists(placeholderOf(base_ + rel))) {
                files[i] = old ? Unchanged::placeholderKept : Unchanged::failed;
            } else if (same) {
                same = !old;
                files[i] = Unchanged::failed;
            }
            if (!same) differs = true;
        }
        listedEntries += listed;
    };
    // Mostly time in the kernel looking at each file: runs of the list are looked at side by
    // side, each by a thread of its own.
    const size_t runs =
        std::clamp<size_t>(list.paths.size() / kFilesPerLookingThread, 1, kLookingThreads);
    const size_t perRun = (list.paths.size() + runs - 1) / runs;
    {
        std::vector<std::jthread> threads;
        for (size_t start = perRun; start < list.paths.size(); start += perRun) {
            const size_t end = std::min(list.paths.size(), start + perRun);
            try {
                threads.emplace_back(judge, start, end);
            } catch (const std::system_error&) {
                judge(start, end); // no thread to spare: looked at here
            }
        }
        judge(0, std::min(list.paths.size(), perRun));
    }
    // Listed paths are distinct: an entry of a file no longer listed is one to remove.
    if (differs || listedEntries != stored.count()) return std::nullopt;
    return files;
}

// The file phase of an update that writes nothing: the same counts, reports and stops.
void Pass::unchangedPhase(const std::vector<Unchanged>& files) {
    const auto total = static_cast<std::int64_t>(files.size());
    for (std::int64_t i = 0; i < total; ++i) {
        if (!keepGoing()) {
            result_.cancelled = true;
            return;
        }
        switch (files[static_cast<size_t>(i)]) {
        case Unchanged::skipped:
            ++result_.skipped;
            if ((i + 1) % 25 == 0) report(i + 1, total);
            break;
        case Unchanged::placeholderKept:
            ++result_.skipped;
            break;
        case Unchanged::failed:
            ++result_.failed;
            break;
        }
    }
}

bool Pass::removalPhase(const Candidates& list) {
    const std::unordered_set<std::string> wanted(list.paths.begin(), list.paths.end());
    for (auto it = existing_.begin(); it != existing_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        if (!keepGoing()) {
            commit();
            result_.cancelled = true;
            return false;
        }
        if (!begin()) {
            ++result_.failed;
            return false;
        }
        const bool ok = stmts_->remove(it->second.rowid);
        if (ok)
            it = existing_.erase(it);
        else
            ++it;
        countChange(Change::Removed, ok);
    }
    return true;
}

// False when no transaction could be started, which ends the file phase.
bool Pass::storeFile(const std::string& rel, const std::string& full, const Beneath::File& file,
                     const Entry* old) {
    std::optional<MailParse::Message> msg = extract_(full, file.fd.get());
    const struct stat& st = file.status;
    if (!begin()) {
        ++result_.failed;
        return false;
    }
    const std::optional<std::int64_t> oldRowid =
        old ? std::optional<std::int64_t>(old->rowid) : std::nullopt;
    if (!msg) {
        if (oldRowid) stmts_->remove(*oldRowid);
        ++result_.failed;
        if (++pending_ >= batchSize) commit();
        return true;
    }
    countChange(Change::Stored,
                stmts_->upsert(rel, st.st_size, modificationTime(st), *msg, oldRowid));
    return true;
}

void Pass::missingFile(const std::string& full, const Entry* old) {
    if (entryExists(placeholderOf(full))) {
        if (old)
            ++result_.skipped;
        else
            ++result_.failed;
    } else if (old) {
        if (!begin()) {
            ++result_.failed;
            return;
        }
        if (stmts_->remove(old->rowid))
            countChange(Change::Removed, true);
        else
            ++result_.failed;
    } else {
        ++result_.failed;
    }
}

// Stores new and changed files. Ends early when stopped (setting `cancelled`), when no
// transaction can be started, or when the index turns out damaged.
void Pass::filePhase(const Candidates& list) {
    const auto total = static_cast<std::int64_t>(list.paths.size());
    for (std::int64_t i = 0; i < total; ++i) {
        if (!keepGoing()) {
            commit();
            result_.cancelled = true;
            return;
        }
        const std::string& rel = list.paths[static_cast<size_t>(i)];
        const std::string full = base_ + rel;
        const auto found = existing_.find(rel);
        const Entry* old = found == existing_.end() ? nullptr : &found->second;
        // A link anywhere on the way, or a folder swapped for one meanwhile, reads as no file.
        const Beneath::File file = folder_->open(rel);
        if (file.isOpen()) {
            const struct stat& st = file.status;
            if (old && old->size == st.st_size && old->mtime == modificationTime(st)) {
                ++result_.skipped;
            } else if (!storeFile(rel, full, file, old) || db_->corrupt) {
                return;
            }
            if ((i + 1) % 25 == 0) report(i + 1, total);
        } else {
            missingFile(full, old);
        }
    }
}

std::pair<BuildResult, bool> Pass::run() {
    const std::string disk = standardizedRoot(root_);
    // An empty root names no export; it must not turn into "/" and a walk of the whole disk.
    if (disk.empty()) return {BuildResult{}, false};
    base_ = disk.ends_with('/') ? disk : disk + "/";
    if (!isFolder(base_)) return {BuildResult{}, false};

    const std::optional<Candidates> list = candidates(base_);
    if (!list) return {BuildResult{0, 0, 0, 1, false}, false};
    folder_.emplace(base_);
    if (!folder_->isOpen()) return {BuildResult{}, false};

    result_.failed = list->rejected;
    if (const auto unchanged = readUnchanged(*list)) {
        const auto total = static_cast<std::int64_t>(list->paths.size());
        report(0, total);
        unchangedPhase(*unchanged);
        if (!result_.cancelled) report(total, total);
        return {result_, false};
    }

    const std::string idx = indexPath(root_);
    std::error_code ec;
    std::filesystem::create_directories(indexFolder(), ec);
    ::chmod(indexFolder().c_str(), 0700);

    db_ = openWriter(idx);
    if (!db_) return {BuildResult{0, 0, 0, list->rejected + 1, false}, false};
    stmts_ = Statements::create(db_);
    if (!stmts_) return {BuildResult{0, 0, 0, list->rejected + 1, false}, db_->corrupt};

    if (!readEntries(*db_, list->paths.size()))
        return {BuildResult{0, 0, 0, list->rejected, false}, db_->corrupt};
    if (db_->corrupt) return {BuildResult{0, 0, 0, list->rejected, false}, true};

    if (!removalPhase(*list)) {
        result_.indexed = result_.skipped = 0;
        return {result_, !result_.cancelled && db_->corrupt};
    }
    commit();
    if (db_->corrupt) {
        result_.indexed = result_.skipped = 0;
        return {result_, true};
    }

    const auto total = static_cast<std::int64_t>(list->paths.size());
    report(0, total);
    filePhase(*list);

    commit();
    if (db_->corrupt) return {result_, true};
    if (!result_.cancelled) report(total, total);
    db_->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return {result_, false};
}

} // namespace

BuildResult build(const std::string& root, const Extract& extract, const Progress& progress,
                  const ShouldContinue& shouldContinue) {
    std::lock_guard<std::mutex> lock(rootLock(canonicalRoot(root)));
    auto [result, rebuild] = Pass(root, extract, progress, shouldContinue).run();
    if (!rebuild) return result;
    removeIndexFiles(indexPath(root));
    return Pass(root, extract, progress, shouldContinue).run().first;
}

} // namespace MailIndex
