/*
 * Takes and gives up the run.lock file that marks an engine run. Taking builds one line of
 * tab-separated fields that starts with this pid, then, under a lock on the same path, looks at
 * the existing run.lock and the checks' flock before writing its own. A run of the shared mode
 * that finds a live check's run.lock succeeds without writing, so path_ stays empty and release()
 * leaves that file alone; its share of the flock lasts until the destructor.
 */
#include "standin/quick/QuickRunLock.h"

#include "base/RegularFile.h"
#include "standin/quick/QuickFiles.h"
#include "standin/quick/QuickMailbox.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace QuickMailbox;
using QuickFiles::split;

namespace {

// The umask can only be read by setting it, so it is zero for a moment and then put back.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A run.lock naming a live process other than this one, as an existence question's does.
bool heldByLiveCheck(const std::string& path) {
    const auto text = RegularFile::read(path, 4096);
    if (text.status != RegularFile::Contents::Status::ok) return false;
    const auto fields = split(trimmed(text.bytes), '\t');
    if (fields.size() < 2 || fields[1] != QuickFiles::kSharedMode) return false;
    const int64_t pid = QuickFiles::plainNumber(fields[0]);
    // Signal 0 sends nothing and only tests the pid; EPERM still means the process exists.
    return pid > 1 && pid != ::getpid() && pid <= INT32_MAX &&
           (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

QuickRunLock::~QuickRunLock() {
    if (checks_ >= 0) ::close(checks_);
}

bool QuickRunLock::take(const std::string& path, const std::string& mode) {
    const char* parentValue = std::getenv("DOVANE_PARENT");
    const std::string parent = parentValue ? parentValue : "";
    if (!printable(parent) || !printable(mode)) return false;
    // A parent of "12|ab" gives the fields "12" and "ab"; without a bar the whole value is the
    // first field and the second is empty.
    const size_t bar = parent.find('|');
    const std::string line = std::to_string(::getpid()) + "\t" + mode + "\t" +
                             parent.substr(0, bar) + "\t" +
                             (bar == std::string::npos ? "" : parent.substr(bar + 1)) + "\n";
    const Lock lock(path);
    if (!lock.held()) return false;
    const std::string checksLock = path.substr(0, path.rfind('/') + 1) + QuickFiles::kChecksLock;
    if (mode == QuickFiles::kSharedMode) {
        checks_ = QuickFiles::shareChecks(checksLock);
        if (checks_ < 0) return false;
        // Another engine's lock, unless a live check's, is the whole engine's to judge.
        if (exists(path)) return heldByLiveCheck(path);
    } else if (exists(path) || QuickFiles::checksAtWork(checksLock)) {
        return false;
    }
    path_ = path;
    return QuickFiles::writeAtomic(path, line, 0666 & ~currentUmask());
}

void QuickRunLock::release() {
    if (path_.empty()) return;
    const Lock lock(path_);
    const auto text = RegularFile::read(path_, 4096);
    // The tab after the pid keeps 12 from matching a line written by 123.
    if (text.status == RegularFile::Contents::Status::ok &&
        text.bytes.rfind(std::to_string(::getpid()) + "\t", 0) == 0)
        ::unlink(path_.c_str());
}
