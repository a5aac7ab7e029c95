#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which message files an export holds: its manifest, or a listing of its ".eml" files.
namespace MailIndex {

struct Candidates {
    std::vector<std::string> paths; // relative, "/"-separated, without repetitions
    std::int64_t rejected = 0;      // manifest entries refused
    bool operator==(const Candidates&) const = default;
};

// A manifest larger than this is not one an export wrote (two million messages fit).
inline constexpr std::int64_t kMaxManifestBytes = 512LL * 1024 * 1024;

// `base` is the export folder followed by "/". None when the list cannot be known now (the
// manifest cannot be read, is no regular file (a link, FIFO or device is never followed or
// waited on), is larger than kMaxManifestBytes, or only its cloud placeholder is there).
std::optional<Candidates> candidates(const std::string& base);

// The first field of every record of a MANIFEST.csv, the header left out.
std::vector<std::string> manifestFirstFields(std::string_view data);

} // namespace MailIndex
