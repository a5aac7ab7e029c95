#include "mail/MessageFile.h"

#include "base/RegularFile.h"

#include <sys/stat.h>

namespace MailParse::MessageFile {

std::optional<int64_t> size(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return std::nullopt;
    return static_cast<int64_t>(st.st_size);
}

std::optional<Contents> read(const std::filesystem::path& path, int64_t limit) {
    if (limit <= 0) return std::nullopt;
    RegularFile::Contents file = RegularFile::read(path, limit);
    if (file.status != RegularFile::Contents::Status::ok || file.bytes.empty()) return std::nullopt;
    return Contents{std::move(file.bytes), file.fileSize};
}

} // namespace MailParse::MessageFile
