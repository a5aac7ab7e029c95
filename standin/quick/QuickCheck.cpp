#include "standin/quick/QuickCheck.h"

#include "base/RegularFile.h"
#include "standin/quick/ChangeJournal.h"
#include "standin/quick/IdIndex.h"
#include "standin/quick/QuickFiles.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace QuickCheck {
namespace {

using Status = RegularFile::Contents::Status;

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool isDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isMaildir(const std::string& dir) {
    return isDir(dir + "/cur") && isDir(dir + "/new");
}

bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// An exclusive flock on "<file>.lock", as every writer of the file takes it.
class Lock {
public:
    explicit Lock(const std::string& file)
        : fd_(::open((file + ".lock").c_str(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~Lock() {
        if (fd_ >= 0) ::close(fd_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// The base folder as the engine finds it; none when only the password database could tell.
std::optional<std::string> baseFolder() {
    for (const char* name : {"DOVANE_HOME", "HOME"})
        if (const char* value = std::getenv(name); value && *value) return std::string(value);
    return std::nullopt;
}

// The mailbox root as an absolute path without "." or ".." parts, doubled or final "/".
std::optional<std::string> mailboxTop() {
    const char* given = std::getenv("DOVANE_MAILBOX");
    const auto base = baseFolder();
    if (!(given && *given) && !base) return std::nullopt;
    std::string root = given && *given ? given : *base + "/Mailbox";
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root.size() < 2 || root.front() != '/' || !QuickFiles::isCleanText(root))
        return std::nullopt;
    const auto parts = split(std::string_view(root).substr(1), '/');
    if (std::any_of(parts.begin(), parts.end(),
                    [](std::string_view p) { return p.empty() || p == "." || p == ".."; }))
        return std::nullopt;
    return root;
}

// The mail client can be driven as the facts file tells it, read as the engine reads it.
bool clientDrivable(const std::string& root) {
    const auto file =
        RegularFile::read(root + "/mail-client.tsv", 64 * 1024, RegularFile::Over::refuse);
    if (file.status != Status::ok) return true; // no facts: running and allowed
    bool running = true, newClient = false, denied = false;
    for (const std::string_view line : split(file.bytes, '\n')) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, tab));
        const std::string_view value = trimmed(line.substr(tab + 1));
        if (!printable(key)) return false;
        const bool known = key == "running" || key == "new-client" || key == "automation";
        if (known && !printable(value)) return false;
        if (key == "running") running = value == "1";
        if (key == "new-client") newClient = value == "1";
        if (key == "automation") denied = value == "denied";
    }
    return running && !newClient && !denied;
}

// The support folder, once the engine has made it with its private staging folder.
std::optional<std::string> supportFolder() {
    const auto base = baseFolder();
    if (!base) return std::nullopt;
    const std::string support = *base + "/Library/Application Support/Dovane/";
    struct stat st {};
    if (::lstat((support + "staging.noindex").c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        (st.st_mode & 0777) != 0700 || !isFile(support + "staging.noindex/CACHEDIR.TAG"))
        return std::nullopt;
    return support;
}

// The first field of each request row, when every row only asks whether a message exists.
std::optional<std::vector<std::string>> existenceRows(const char* spec) {
    const auto file = RegularFile::read(spec, 1 << 20, RegularFile::Over::refuse);
    if (file.status != Status::ok) return std::nullopt;
    std::vector<std::string> ids;
    for (const std::string_view line : split(file.bytes, '\n')) {
        if (line.empty()) continue;
        if (line.size() > 4096) return std::nullopt;
        const auto fields = split(line, '\t');
        for (size_t i = 0; i < fields.size(); ++i)
            if (!printable(fields[i]) || (i > 0 && !fields[i].empty())) return std::nullopt;
        ids.emplace_back(fields[0]);
    }
    return ids;
}

// run.lock, written as the engine writes it before a mode runs; or, beside another existence
// question that holds it, left to that one. Either way the shared flock the engine's
// clean-check runs hold is held until this run ends, so no run of another mode starts meanwhile.
class RunLock {
public:
    RunLock() = default;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    ~RunLock() {
        if (checks_ >= 0) ::close(checks_);
    }

    bool take(const std::string& path) {
        const char* parentValue = std::getenv("DOVANE_PARENT");
        const std::string parent = parentValue ? parentValue : "";
        if (!printable(parent)) return false;
        const size_t bar = parent.find('|');
        const std::string line = std::to_string(::getpid()) + "\t" + QuickFiles::kSharedMode +
                                 "\t" + parent.substr(0, bar) + "\t" +
                                 (bar == std::string::npos ? "" : parent.substr(bar + 1)) + "\n";
        const Lock lock(path);
        if (!lock.held() || !shareChecks(path.substr(0, path.rfind('/') + 1))) return false;
        // Another engine's lock, unless a live check's, is the whole engine's to judge.
        if (exists(path)) return heldByLiveCheck(path);
        path_ = path;
        return QuickFiles::writeAtomic(path, line, 0666 & ~currentUmask());
    }

    void release() {
        if (path_.empty()) return;
        const Lock lock(path_);
        const auto text = RegularFile::read(path_, 4096);
        if (text.status == Status::ok &&
            text.bytes.rfind(std::to_string(::getpid()) + "\t", 0) == 0)
            ::unlink(path_.c_str());
    }

private:
    static mode_t currentUmask() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }

    bool shareChecks(const std::string& support) {
        checks_ = QuickFiles::shareChecks(support + QuickFiles::kChecksLock);
        return checks_ >= 0;
    }

    // A run.lock naming a live process other than this one, as an existence question's does.
    static bool heldByLiveCheck(const std::string& path) {
        const auto text = RegularFile::read(path, 4096);
        if (text.status != Status::ok) return false;
        const auto fields = split(trimmed(text.bytes), '\t');
        if (fields.size() < 2 || fields[1] != QuickFiles::kSharedMode) return false;
        const int64_t pid = QuickFiles::plainNumber(fields[0]);
        return pid > 1 && pid != ::getpid() && pid <= INT32_MAX &&
               (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
    }

    std::string path_;
    int checks_ = -1;
};

// The directories of the root that are accounts, or none when a name is not plain enough to be
// sure the engine reads the same.
std::optional<std::set<std::string>> accountDirs(const std::string& root) {
    DIR* listing = ::opendir(root.c_str());
    if (!listing) return std::nullopt;
    std::set<std::string> dirs, names;
    bool plain = true;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.front() == '.') continue;
        const std::string path = root + "/" + name;
        if (!isDir(path)) continue;
        const auto usable = [](std::string_view n) {
            return !n.empty() && QuickFiles::isCleanText(n) && n.find('|') == n.npos;
        };
        if (!QuickFiles::isCleanText(name)) plain = false;
        if (!usable(name) || !isMaildir(path)) continue;
        const auto file =
            RegularFile::read(path + "/dovane-account.tsv", 64 * 1024, RegularFile::Over::refuse);
        std::string accountName = name;
        if (file.status == Status::ok) {
            std::string_view line = split(file.bytes, '\n').front();
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const auto fields = split(line, '\t');
            if (fields.size() >= 2) accountName = std::string(fields[0]);
            for (const std::string_view f : fields)
                if (!QuickFiles::isCleanText(f)) plain = false;
        } else if (file.status != Status::missing) {
            plain = false;
        }
        if (!usable(accountName)) continue;
        // Two accounts of one name: which one is taken depends on the listing order.
        if (!names.insert(accountName).second) plain = false;
        dirs.insert(name);
    }
    ::closedir(listing);
    if (!plain) return std::nullopt;
    return dirs;
}

// Whether the folder holds a file of this Maildir unique name under the flags messages most
// often carry, looked up by name: a large folder need not be listed for a message it holds.
bool foundByName(const std::string& folderDir, const std::string& base) {
    // A name the listing would read otherwise: hidden, or cut at an earlier ":2,".
    if (base.front() == '.' || base.find(":2,") != std::string::npos) return false;
    for (const char* info : {":2,S", ":2,", ":2,FS", ":2,RS", ":2,F", ""})
        if (isFile(folderDir + "/cur/" + base + info)) return true;
    return isFile(folderDir + "/new/" + base) || isFile(folderDir + "/new/" + base + ":2,");
}

// The Maildir unique names among `wanted` that the folder's cur and new hold as files.
std::set<std::string> present(const std::string& folderDir, const std::set<std::string>& wanted) {
    std::set<std::string> found, left;
    for (const std::string& base : wanted)
        (foundByName(folderDir, base) ? found : left).insert(base);
    if (left.empty()) return found;
    for (const char* subdir : {"/cur", "/new"}) {
        const std::string dir = folderDir + subdir;
        DIR* listing = ::opendir(dir.c_str());
        if (!listing) continue;
        while (const dirent* entry = ::readdir(listing)) {
            if (entry->d_name[0] == '.') continue; // hidden files are not messages
            const std::string_view name(entry->d_name);
            const auto base = left.find(std::string(name.substr(0, name.find(":2,"))));
            if (base != left.end() && isFile(dir + "/" + entry->d_name)) found.insert(*base);
        }
        ::closedir(listing);
    }
    return found;
}

struct Where {
    std::string dir, base;
    bool deletedItems = false;
};

// Where each asked message lies, or none when only the whole look can tell.
std::optional<std::map<int64_t, Where>> places(const std::string& root,
                                               const std::set<int64_t>& asked) {
    const std::string table = root + "/ids.tsv";
    const Lock lock(table);
    const auto stamp = IdIndex::stampOf(table);
    if (!lock.held() || !stamp) return std::nullopt;
    const IdIndex::Reader index(root + "/" + IdIndex::kFileName, *stamp);
    if (!index.usable()) return std::nullopt;
    const auto accounts = accountDirs(root);
    // What the free-space modes changed since the table was written.
    const auto journal =
        ChangeJournal::read(root + "/" + ChangeJournal::kFileName, 2 * ChangeJournal::kFoldBytes);
    if (!accounts || !journal || journal->damaged > 0) return std::nullopt;
    const int64_t next = std::max(index.next(), journal->next);
    std::map<int64_t, Where> where;
    std::map<std::string, bool> maildirs;
    for (const int64_t id : asked) {
        std::optional<IdIndex::Message> m = index.message(id, false);
        if (const auto change = journal->places.find(id); change != journal->places.end())
            m = change->second.gone
                    ? std::nullopt
                    : std::optional(IdIndex::Message{
                          id, 1, false, true, change->second.folder, change->second.base, {}});
        if (!m || (m->rows == 0 && !m->damaged)) {
            if (id >= next) return std::nullopt; // a new file may be given it
            continue;
        }
        if (m->damaged || m->rows > 1 || !m->cleanBase) return std::nullopt;
        const auto f = index.folder(m->folder);
        if (!f || f->rows != 1 || !f->usableDir || !accounts->count(f->accountDir))
            return std::nullopt;
        const std::string accountPath = root + "/" + f->accountDir;
        const std::string dir = f->dirName.empty() ? accountPath : accountPath + "/" + f->dirName;
        const auto known = maildirs.try_emplace(dir, false);
        if (known.second) known.first->second = f->dirName.empty() || isMaildir(dir);
        if (!known.first->second) return std::nullopt;
        where[id] = {dir, m->base, f->deletedItems};
    }
    return where;
}

std::optional<std::string> existenceAnswer(const std::string& root,
                                           const std::vector<std::string>& ids) {
    std::set<int64_t> asked;
    for (const std::string& id : ids)
        if (const int64_t n = QuickFiles::plainNumber(id); n >= 0) asked.insert(n);
    const auto where = places(root, asked);
    if (!where) return std::nullopt;
    std::map<std::string, std::set<std::string>> sought;
    for (const auto& [id, w] : *where)
        sought[w.dir].insert(w.base);
    std::map<std::string, std::set<std::string>> found;
    for (const auto& [dir, bases] : sought)
        found[dir] = present(dir, bases);
    std::string out;
    for (const std::string& id : ids) {
        const int64_t n = QuickFiles::plainNumber(id);
        const auto at = n < 0 ? where->end() : where->find(n);
        const char* word = n < 0 ? "unknown" : "missing";
        if (at != where->end()) {
            if (!found[at->second.dir].count(at->second.base)) return std::nullopt; // moved
            if (!at->second.deletedItems) word = "ok";
        }
        out += id + "\t" + word + "\n";
    }
    return out;
}

} // namespace

bool answer(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[2], "clean-check") != 0 || !*argv[3] || !*argv[4])
        return false;
    const char* faults = std::getenv("DOVANE_FAULTS");
    if (faults && *faults) return false;
    const auto root = mailboxTop();
    if (!root || exists(*root + "/standin-faults.tsv") || !clientDrivable(*root)) return false;
    const auto support = supportFolder();
    const auto ids = existenceRows(argv[3]);
    if (!support || !ids || exists(argv[4])) return false;

    RunLock lock;
    if (!lock.take(*support + "run.lock")) return false;
    const auto out = existenceAnswer(*root, *ids);
    if (!out || !QuickFiles::writeAtomic(argv[4], *out, 0600)) return false;
    for (const char* answer = "OK\n"; *answer;) {
        const ssize_t n = ::write(1, answer, std::strlen(answer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer += n;
    }
    lock.release();
    return true;
}

} // namespace QuickCheck
