/*
 * Turns asked message ids into places on disk, working from the environment, the id index, the
 * change journal and a look at the folders themselves. A run takes the root from mailboxTop, holds
 * a Lock on ids.tsv, and calls places, whose result the purge and removal code judges row by row.
 * A Where names only a folder and a unique name; fileOf and present then find the real file, whose
 * flag letters may have changed. Nothing is kept between calls, so each answer is as fresh as the
 * disk.
 */
#include "standin/quick/QuickMailbox.h"

#include "base/RegularFile.h"
#include "standin/quick/ChangeJournal.h"
#include "standin/quick/IdIndex.h"
#include "standin/quick/QuickFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QuickMailbox {
namespace {

using QuickFiles::split;

using Status = RegularFile::Contents::Status;

bool isDir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only cur and new are asked for, the two directories searched for messages here; a missing tmp
// does not matter.
bool isMaildir(const std::string& dir) {
    return isDir(dir + "/cur") && isDir(dir + "/new");
}

// The base folder as the engine finds it; none when only the password database could tell.
std::optional<std::string> baseFolder() {
    // DOVANE_HOME goes before HOME, and a variable set to nothing counts as unset, so the next one
    // is tried.
    for (const char* name : {"DOVANE_HOME", "HOME"})
        if (const char* value = std::getenv(name); value && *value) return std::string(value);
    return std::nullopt;
}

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
        // This stands before the Maildir test, so an unclean directory name ends the whole look
        // even when the directory is no account. Plain files and hidden entries were passed over
        // above and cannot do so.
        if (!QuickFiles::isCleanText(name)) plain = false;
        if (!usable(name) || !isMaildir(path)) continue;
        const auto file =
            RegularFile::read(path + "/dovane-account.tsv", 64 * 1024, RegularFile::Over::refuse);
        std::string accountName = name;
        // The name comes from the first line's first field, and only when that line has at least
        // two fields; otherwise the directory's own name stands. A missing file is normal, while
        // one that cannot be read within the limit leaves the account's name unknown.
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
        // The directory name is kept, not the account name, because places looks up a folder's
        // accountDir in this set. The account name serves only to find duplicates.
        dirs.insert(name);
    }
    ::closedir(listing);
    if (!plain) return std::nullopt;
    return dirs;
}

// The names messages most often carry after their unique name, looked up without a listing.
constexpr const char* kUsualInfo[] = {":2,S", ":2,", ":2,FS", ":2,RS", ":2,F", ""};

// A name the listing would read otherwise: hidden, or cut at an earlier ":2,".
bool plainBase(const std::string& base) {
    return !base.empty() && base.front() != '.' && base.find(":2,") == std::string::npos;
}

// The account's Deleted Items in the index: its one folder of that name at the top.
std::optional<IdIndex::Folder> trashOf(const IdIndex::Reader& index,
                                       const std::string& accountDir) {
    const auto folders = index.folders();
    if (!folders) return std::nullopt;
    std::optional<IdIndex::Folder> found;
    for (const IdIndex::Folder& f : *folders) {
        if (f.accountDir != accountDir || !f.deletedItems) continue;
        // A second Deleted Items, a repeated row or an unusable directory gives none. That does
        // not end the lookup in places: the message merely gets no trash, and a removal that would
        // move it there is left to the whole engine.
        if (found || f.rows != 1 || !f.usableDir) return std::nullopt;
        found = f;
    }
    return found;
}

} // namespace

// Leans towards "exists": lstat counts a dangling link, and an error other than ENOENT counts too.
// A move checks its target with this first, so a doubtful target stops the move before anything is
// journalled.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Empty text passes, and a tab does not. Bytes from 0x80 up fail whether char is signed (negative)
// or unsigned (above 0x7F).
bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. The
// result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The lock lies on a file beside the data, so replacing the data file does not disturb it.
// O_NONBLOCK bears on the open alone: flock still waits for another holder, and is tried again
// when a signal interrupts it.
Lock::Lock(const std::string& file)
    : fd_(::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                 0600)) {
    if (fd_ >= 0)
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
}

Lock::~Lock() {
    // Closing drops the flock. The lock file stays, since deleting it would let two processes lock
    // different files under one name.
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> mailboxTop() {
    const char* given = std::getenv("DOVANE_MAILBOX");
    const auto base = baseFolder();
    if (!(given && *given) && !base) return std::nullopt;
    std::string root = given && *given ? given : *base + "/Mailbox";
    // "/srv/mail//" becomes "/srv/mail", while a lone "/" stops at one character and is refused by
    // the length test below.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (root.size() < 2 || root.front() != '/' || !QuickFiles::isCleanText(root))
        return std::nullopt;
    // The leading slash is dropped first so that it yields no empty part. An empty part then
    // always means a doubled slash: "/a//b" splits into "a", "" and "b" and is refused.
    const auto parts = split(std::string_view(root).substr(1), '/');
    if (std::any_of(parts.begin(), parts.end(),
                    [](std::string_view p) { return p.empty() || p == "." || p == ".."; }))
        return std::nullopt;
    return root;
}

bool clientDrivable(const std::string& root) {
    const auto file =
        RegularFile::read(root + "/mail-client.tsv", 64 * 1024, RegularFile::Over::refuse);
    if (file.status != Status::ok) return true; // no facts: running and allowed
    // These values hold for keys the file does not give. A repeated key takes its last value, so
    // "running" with 1 and later with 0 ends as not running.
    bool running = true, newClient = false, denied = false;
    for (const std::string_view line : split(file.bytes, '\n')) {
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, tab));
        const std::string_view value = trimmed(line.substr(tab + 1));
        // An unprintable key refuses at once, known or not, but an unprintable value matters only
        // for the three keys read here.
        if (!printable(key)) return false;
        const bool known = key == "running" || key == "new-client" || key == "automation";
        if (known && !printable(value)) return false;
        if (key == "running") running = value == "1";
        if (key == "new-client") newClient = value == "1";
        if (key == "automation") denied = value == "denied";
    }
    return running && !newClient && !denied;
}

std::optional<std::string> supportFolder() {
    const auto base = baseFolder();
    if (!base) return std::nullopt;
    const std::string support = *base + "/Library/Application Support/Dovane/";
    struct stat st {};
    // lstat refuses a link in place of the staging folder, and the mode must be exactly 0700. The
    // path returned ends in a slash, so callers can append names directly.
    if (::lstat((support + "staging.noindex").c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        (st.st_mode & 0777) != 0700 || !isFile(support + "staging.noindex/CACHEDIR.TAG"))
        return std::nullopt;
    return support;
}

std::optional<Places> places(const std::string& root, const std::set<int64_t>& asked,
                             bool withFacts) {
    const auto stamp = IdIndex::stampOf(root + "/ids.tsv");
    if (!stamp) return std::nullopt;
    const IdIndex::Reader index(root + "/" + IdIndex::kFileName, *stamp);
    if (!index.usable()) return std::nullopt;
    const auto factsStamp = IdIndex::stampOf(root + "/messages.tsv");
    // Outdated facts do not end the lookup as an unusable index does; they only leave a message
    // without a facts row unless the journal has one.
    const bool factsFresh = factsStamp && index.factsFrom(*factsStamp);
    const auto accounts = accountDirs(root);
    // What the free-space modes changed since the table was written.
    const auto journal =
        ChangeJournal::read(root + "/" + ChangeJournal::kFileName, 2 * ChangeJournal::kFoldBytes);
    if (!accounts || !journal || journal->damaged > 0) return std::nullopt;
    // Ids below this have been handed out. With 120 in the index and 125 in the journal, an absent
    // id 122 is gone and gets no entry, while an absent 125 makes the whole answer none.
    const int64_t next = std::max(index.next(), journal->next);
    Places out{{}, journal->wholeBytes};
    std::map<int64_t, Where>& where = out.where;
    // Messages of one request often share a folder or account, so each directory check and Deleted
    // Items search is done once per call.
    std::map<std::string, bool> maildirs;
    std::map<std::string, std::optional<IdIndex::Folder>> trashes;
    for (const int64_t id : asked) {
        std::optional<IdIndex::Message> m = index.message(id, withFacts);
        // The journal overrides the index. A gone message is dropped even if the index lists it,
        // and a moved one gets the journal's folder and name but keeps the facts text read from
        // the index.
        if (const auto change = journal->places.find(id); change != journal->places.end())
            m = change->second.gone
                    ? std::nullopt
                    : std::optional(IdIndex::Message{id, 1, false, true, change->second.folder,
                                                     change->second.base,
                                                     m ? m->facts : std::string()});
        if (!m || (m->rows == 0 && !m->damaged)) {
            if (id >= next) return std::nullopt; // a new file may be given it
            continue;
        }
        // From here on a doubt about one message returns none for the whole request, since leaving
        // the id out would tell callers that it is missing.
        if (m->damaged || m->rows > 1 || !m->cleanBase || !plainBase(m->base)) return std::nullopt;
        const auto f = index.folder(m->folder);
        if (!f || f->rows != 1 || !f->usableDir || !accounts->count(f->accountDir))
            return std::nullopt;
        const std::string accountPath = root + "/" + f->accountDir;
        const std::string dir = f->dirName.empty() ? accountPath : accountPath + "/" + f->dirName;
        const auto known = maildirs.try_emplace(dir, false);
        // An Inbox is the account directory itself, which accountDirs has already found to be a
        // Maildir; other folders are checked on disk.
        if (known.second) known.first->second = f->dirName.empty() || isMaildir(dir);
        if (!known.first->second) return std::nullopt;
        Where w{dir, m->base, f->deletedItems, f->id, f->dirName, std::nullopt, std::nullopt};
        auto trashFolder = trashes.find(f->accountDir);
        if (trashFolder == trashes.end())
            trashFolder = trashes.emplace(f->accountDir, trashOf(index, f->accountDir)).first;
        if (const auto& trash = trashFolder->second; trash) {
            const std::string trashDir = accountPath + "/" + trash->dirName;
            if (isMaildir(trashDir)) w.trash = Where::Trash{trash->id, trashDir};
        }
        // The journal's row is newer and wins. The index's row counts only when it matches the
        // present messages.tsv.
        if (const auto row = journal->facts.find(id); row != journal->facts.end())
            w.facts = row->second;
        else if (factsFresh && !m->facts.empty())
            w.facts = m->facts;
        where[id] = std::move(w);
    }
    return out;
}

std::set<std::string> present(const std::string& folderDir, const std::set<std::string>& wanted) {
    std::set<std::string> found, left;
    for (const std::string& base : wanted) {
        const bool named = std::any_of(std::begin(kUsualInfo), std::end(kUsualInfo),
                                       [&](const char* info) {
                                           return isFile(folderDir + "/cur/" + base + info);
                                       }) ||
                           isFile(folderDir + "/new/" + base) ||
                           isFile(folderDir + "/new/" + base + ":2,");
        (named ? found : left).insert(base);
    }
    // The listing is the costly part and is reached only for names that none of the direct probes
    // found.
    if (left.empty()) return found;
    for (const char* subdir : {"/cur", "/new"}) {
        const std::string dir = folderDir + subdir;
        DIR* listing = ::opendir(dir.c_str());
        if (!listing) continue;
        while (const dirent* entry = ::readdir(listing)) {
            if (entry->d_name[0] == '.') continue; // hidden files are not messages
            const std::string_view name(entry->d_name);
            // "17.a:2,FS" is looked up as "17.a"; a name without ":2," is looked up whole.
            const auto base = left.find(std::string(name.substr(0, name.find(":2,"))));
            if (base != left.end() && isFile(dir + "/" + entry->d_name)) found.insert(*base);
        }
        ::closedir(listing);
    }
    return found;
}

std::optional<Found> fileOf(const std::string& folderDir, const std::string& base) {
    // If several files share the unique name, the order of kUsualInfo decides, so ":2,S" is taken
    // before ":2,".
    for (const char* info : kUsualInfo)
        if (const std::string path = folderDir + "/cur/" + base + info; isFile(path))
            return Found{path, base + info, false};
    for (const char* subdir : {"/cur", "/new"}) {
        const std::string dir = folderDir + subdir;
        std::optional<std::string> first;
        DIR* listing = ::opendir(dir.c_str());
        if (!listing) continue;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name(entry->d_name);
            // The unique name must end the file name or be followed by ":2,". For "17.a",
            // "17.a:2,T" fits but "17.ab:2,S" does not.
            const bool named =
                name.substr(0, base.size()) == base &&
                (name.size() == base.size() || name.substr(base.size()).substr(0, 3) == ":2,");
            // Keeping the smallest name makes the choice independent of the order in which readdir
            // gives the entries.
            if (named && isFile(dir + "/" + entry->d_name) && (!first || name < *first))
                first = std::string(name);
        }
        ::closedir(listing);
        // Returning inside the loop lets a match in cur win over one in new.
        if (first) return Found{dir + "/" + *first, *first, subdir == std::string_view("/new")};
    }
    return std::nullopt;
}

} // namespace QuickMailbox
