/*
 * Replays the journal into the last known state of each message, and appends new lines to it.
 * read() reports where the whole lines end; a Writer starts from that offset, cuts off whatever
 * lies beyond it on opening the file, and moves it forward after each complete append. Appended
 * lines are sure to be on disk only once sync() has succeeded.
 */
#include "standin/quick/ChangeJournal.h"

#include "base/RegularFile.h"
#include "standin/quick/QuickFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ChangeJournal {
namespace {

// Takes one whole line in; false when it is not in the engine's form.
bool take(Contents& c, std::string_view line) {
    const auto f = QuickFiles::split(line, '\t');
    const int64_t id = f.size() >= 2 ? QuickFiles::plainNumber(f[1]) : -1;
    if (id <= 0) return false;
    if (f[0] == "next" && f.size() == 2) {
        // The largest number wins, not the last: 12 followed by 9 stays 12, so a later line cannot
        // take the counter back.
        c.next = std::max(c.next, id);
    } else if (f[0] == "M" && f.size() == 4) {
        const int64_t folder = QuickFiles::plainNumber(f[2]);
        if (folder <= 0 || f[3].empty() || !QuickFiles::isCleanText(f[3])) return false;
        c.places[id] = {false, folder, std::string(f[3])};
    } else if (f[0] == "X" && f.size() == 2) {
        c.places[id] = {true, 0, {}};
        c.facts.erase(id);
    } else if (f[0] == "D" && f.size() >= 5) {
        c.facts[id] = std::string(line.substr(2)) + '\n';
    } else {
        return false;
    }
    return true;
}

} // namespace

std::optional<Contents> read(const std::string& path, int64_t limit) {
    RegularFile::LineReader lines(path, RegularFile::LineReader::kDefaultMaxLine, limit);
    Contents c;
    if (lines.status() == RegularFile::Contents::Status::missing) return c;
    for (std::string_view line; lines.next(line);) {
        if (lines.torn()) break; // cut short: the lines before it are what was written
        if (!line.empty() && !take(c, line)) ++c.damaged;
        // Damaged lines move the end too, so a writer does not cut them off. A line of 3 bytes at
        // offset 20 ends at 24, its line feed included.
        c.wholeBytes = lines.lineOffset() + int64_t(line.size()) + 1;
    }
    if (lines.status() != RegularFile::Contents::Status::ok) return std::nullopt;
    c.damaged += lines.overlong();
    return c;
}

std::string placeLine(int64_t id, std::string_view folder, std::string_view base) {
    return "M\t" + std::to_string(id) + "\t" + std::string(folder) + "\t" + std::string(base) +
           "\n";
}

std::string goneLine(int64_t id) {
    return "X\t" + std::to_string(id) + "\n";
}

std::string factsLine(std::string_view factsRow) {
    return "D\t" + std::string(factsRow);
}

Writer::Writer(std::string root, int64_t wholeBytes) : root_(std::move(root)), size_(wholeBytes) {}

Writer::~Writer() {
    if (fd_ >= 0) ::close(fd_);
}

bool Writer::open() {
    if (fd_ >= 0) return true;
    const std::string file = root_ + "/" + kFileName;
    struct stat before {};
    // Looked up before O_CREAT hides whether the file was there; sync() needs to know.
    created_ = ::lstat(file.c_str(), &before) != 0;
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0666);
    struct stat st {};
    // Bytes past size_ are taken for a cut line: with 120 whole bytes in a file of 130, the last
    // 10 go. Nobody else may append between the read and this point, or their lines go as well.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_size > size_ && ::ftruncate(fd_, size_) != 0)) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    }
    // A file shorter than expected counts at its real size, so the cut after a failed append
    // cannot lengthen it with zeros.
    size_ = std::min<int64_t>(size_, st.st_size);
    return true;
}

bool Writer::append(std::string_view lines) {
    if (lines.empty()) return true;
    if (!open()) return false;
    for (std::string_view left = lines; !left.empty();) {
        const ssize_t n = ::write(fd_, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Part of the lines may be there: the next line must not join a cut one.
            if (::ftruncate(fd_, size_) != 0) {
                ::close(fd_);
                // With the descriptor gone, the next append opens the file again, and open()
                // retries the cut.
                fd_ = -1;
            }
            return false;
        }
        left.remove_prefix(size_t(n));
    }
    size_ += int64_t(lines.size());
    unsynced_ = true;
    return true;
}

bool Writer::sync() {
    if (!unsynced_) return true;
    if (::fsync(fd_) != 0) return false;
    // A new file's name is kept by its folder, which needs an fsync of its own.
    if (created_) {
        const int folder = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = folder >= 0 && ::fsync(folder) == 0;
        if (folder >= 0) ::close(folder);
        if (!synced) return false;
    }
    // Cleared only when everything succeeded, so after a failure another call tries again.
    unsynced_ = created_ = false;
    return true;
}

} // namespace ChangeJournal
