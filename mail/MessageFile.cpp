/*
 * Puts the rules for a message file on top of RegularFile: a limit of zero or less is refused
 * before any read, and a failed or empty read gives nothing.
 */
#include "mail/MessageFile.h"

namespace MailParse::MessageFile {
namespace {

std::optional<Contents> message(RegularFile::Contents file) {
    // An empty file counts as no message even though its read succeeded.
    if (file.status != RegularFile::Contents::Status::ok || file.bytes.empty()) return std::nullopt;
    return Contents{std::move(file.bytes), file.fileSize};
}

} // namespace

std::optional<Contents> read(const std::filesystem::path& path, int64_t limit,
                             RegularFile::Over over) {
    if (limit <= 0) return std::nullopt;
    return message(RegularFile::read(path, limit, over));
}

std::optional<Contents> readOpen(int fd, int64_t limit, RegularFile::Over over) {
    if (limit <= 0) return std::nullopt;
    return message(RegularFile::readOpen(fd, limit, over));
}

} // namespace MailParse::MessageFile
