// Opening files beneath a folder without ever leaving it. Every component of a relative path is
// opened from the folder's own descriptor and no symbolic link is followed on the way, so a
// folder swapped for a link at any moment (checked, then opened by name, with a rename-exchange
// in between) cannot lead a reader outside: the open fails instead. Readers of a path taken from
// a manifest, a metadata file or a ledger open the file this way and read from the descriptor.
#pragma once

#include "base/Descriptor.h"
#include "base/RegularFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace Beneath {

// The one spelling of a relative path: "." and empty components dropped, components joined by
// "/". None when it is empty, begins with "/", holds a NUL or climbs with a ".." component.
std::optional<std::string> normalised(std::string_view relative);

// How the components are opened. `kernel`: one openat2() that refuses links and escapes, and a
// walk where the kernel lacks it; `walk`: one openat(O_NOFOLLOW) per component.
enum class Resolution { kernel, walk };

// A regular file opened for reading beneath a root, with its status taken from the descriptor.
struct File {
    Descriptor fd{-1};
    struct stat status {};
    // missing when nothing is at the path; unreadable for a link on the way, a file where a
    // folder should be, a FIFO, device or folder at the end, a path that does not normalise, or
    // a folder that cannot be entered.
    RegularFile::Contents::Status result = RegularFile::Contents::Status::missing;
    bool isOpen() const { return fd.get() >= 0; }
};

class Root {
public:
    // Opens the folder. Its own path is taken as given, links in it included: it is the folder
    // the caller chose; only what lies beneath it is held to the rules.
    explicit Root(const std::filesystem::path& folder, Resolution resolution = Resolution::kernel);

    bool isOpen() const { return fd_.get() >= 0; }

    // The regular file at `relative` (normalised first), opened read-only and without waiting
    // on a FIFO.
    File open(std::string_view relative) const;

    // Its bytes, as RegularFile::read gives them.
    RegularFile::Contents read(std::string_view relative, int64_t limit = 0,
                               RegularFile::Over over = RegularFile::Over::truncate) const;

private:
    Descriptor fd_;
    Resolution resolution_;
};

} // namespace Beneath
