/*
 * Makes and recognises the names of files still being written, and deletes leftovers that carry
 * them. Where a name is both made and checked here, the two sides share their marks and lengths,
 * so changing a constant also changes which existing leftovers are recognised. A sweep asks a
 * predicate about each entry of one folder; the atomic-write sweep builds that predicate from its
 * target's own name.
 */
#include "base/TemporaryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace TemporaryNames {
namespace {

constexpr std::string_view kAtomic = ".tmp-";
constexpr std::string_view kImportMark = ".R";
constexpr std::string_view kImportEnd = ".restored";
// Both digit counts must stay even, because randomHex draws digits / 2 bytes: 16 digits take 8
// bytes.
constexpr size_t kAtomicDigits = 16, kArchiveLetters = 6, kImportDigits = 32;

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool isLowerAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}
bool isAlnum(char c) {
    return isLowerAlnum(c) || (c >= 'A' && c <= 'Z');
}

// True for empty text, so callers must rule that out themselves.
bool allOf(std::string_view text, bool (*accepts)(char)) {
    return std::all_of(text.begin(), text.end(), accepts);
}

// `digits` lower-case hexadecimal digits from the system's random source; empty when it fails.
std::string randomHex(size_t digits) {
    std::string bytes(digits / 2, '\0');
    // A short count is a failure too: the bytes not filled would still be zero.
    if (::getrandom(bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char b : bytes) {
        out += kHex[(static_cast<unsigned char>(b) >> 4) & 0xF];
        out += kHex[static_cast<unsigned char>(b) & 0xF];
    }
    return out;
}

// What follows `name` and `mark` in `entry`, when `entry` starts with both; else none.
std::optional<std::string_view> after(std::string_view entry, std::string_view name,
                                      std::string_view mark) {
    // An empty name would let the mark alone match. The prefix test comes before substr, which
    // throws when `entry` is shorter than `name`.
    if (name.empty() || !entry.starts_with(name) || !entry.substr(name.size()).starts_with(mark))
        return std::nullopt;
    return entry.substr(name.size() + mark.size());
}

} // namespace

std::string ofAtomicWrite(std::string_view name) {
    const std::string random = randomHex(kAtomicDigits);
    return random.empty() ? std::string() : std::string(name).append(kAtomic).append(random);
}

bool isOfAtomicWrite(std::string_view entry, std::string_view name) {
    const auto token = after(entry, name, kAtomic);
    // For "a.txt", the entry "a.txt.tmp-0f3k" passes; a token of 17 characters or with a capital
    // fails.
    return token && !token->empty() && token->size() <= kAtomicDigits &&
           allOf(*token, isLowerAlnum);
}

bool isOfArchive(std::string_view entry, std::string_view name) {
    const auto token = after(entry, name, ".");
    return token && token->size() == kArchiveLetters && allOf(*token, isAlnum);
}

std::string ofImport(int64_t seconds) {
    const std::string random = randomHex(kImportDigits);
    if (random.empty()) return {};
    return std::to_string(seconds).append(kImportMark).append(random).append(kImportEnd);
}

bool isOfImport(std::string_view entry) {
    const size_t mark = entry.find(kImportMark);
    // A mark at 0 means no seconds, which allOf would accept as empty text.
    if (mark == 0 || mark == std::string_view::npos || !entry.ends_with(kImportEnd)) return false;
    const std::string_view seconds = entry.substr(0, mark);
    const std::string_view random = entry.substr(mark + kImportMark.size());
    // After the mark come exactly 41 characters, 32 digits and the 9 of ".restored", so nothing
    // fits between them.
    return allOf(seconds, [](char c) { return c >= '0' && c <= '9'; }) &&
           random.size() == kImportDigits + kImportEnd.size() &&
           allOf(random.substr(0, kImportDigits), isLowerHex);
}

int sweep(const std::string& folder, const std::function<bool(std::string_view)>& isTemporary) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return 0;
    // Owned by the listing, so closedir closes it; deletions go through it to stay in the folder
    // that was opened.
    const int at = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporary(entry->d_name)) continue;
        // The listing's type where the file system gives it; a stat of the entry itself else.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular =
                ::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        // An entry that cannot be deleted is left uncounted, and the sweep goes on.
        if (regular && ::unlinkat(at, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

int sweepAtomicWrites(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "mail/a.txt" splits into "mail" and "a.txt"; a bare "a.txt" is looked for in ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return sweep(folder, [&](std::string_view entry) { return isOfAtomicWrite(entry, name); });
}

} // namespace TemporaryNames
