// Message commands: parse a file, extract one attachment.
#include "mail/MailParse.h"
#include "tools/mailtool/Commands.h"
#include "tools/mailtool/Json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>

namespace {

using mailtool::Args;
using mailtool::jsonString;

std::string messageJson(const MailParse::Message& m) {
    std::string out = "{";
    auto field = [&](const char* name, const std::string& value) {
        out += jsonString(name) + ":" + jsonString(value) + ",";
    };
    field("subject", m.subject);
    field("from", m.from);
    field("to", m.to);
    field("cc", m.cc);
    field("date", m.date);
    field("messageID", m.messageID);
    field("text", m.text);
    out += "\"html\":" + (m.html ? jsonString(*m.html) : std::string("null")) + ",";
    out += "\"attachments\":[";
    for (size_t i = 0; i < m.attachments.size(); ++i) {
        const auto& a = m.attachments[i];
        out += (i ? ",{" : "{") + jsonString("name") + ":" + jsonString(a.name) + "," +
               jsonString("mime") + ":" + jsonString(a.mime) + "," + jsonString("size") + ":" +
               std::to_string(a.size) + "}";
    }
    out += "],\"truncated\":" + std::string(m.truncated ? "true" : "false") + "}";
    return out;
}

void printMessage(const MailParse::Message& m) {
    std::cout << "Subject: " << m.subject << "\nFrom: " << m.from << "\nTo: " << m.to
              << "\nCc: " << m.cc << "\nDate: " << m.date << "\nMessage-ID: " << m.messageID
              << "\n";
    for (size_t i = 0; i < m.attachments.size(); ++i) {
        const auto& a = m.attachments[i];
        std::cout << "Attachment " << i << ": " << a.name << " (" << a.mime << ", " << a.size
                  << " bytes)\n";
    }
    std::cout << "\n" << m.text << "\n";
}

// With --json, one line per file ("null" when it holds no message).
int parseCommand(const Args& args) {
    Args files = mailtool::positional(args, {"--max-bytes"});
    bool json = mailtool::hasFlag(args, "--json");
    if (files.empty() || (!json && files.size() != 1)) return mailtool::usageError("parse");
    std::string max = mailtool::option(args, "--max-bytes");
    int64_t maxBytes = max.empty() ? MailParse::kDefaultMaxBytes : std::stoll(max);
    int status = 0;
    for (const auto& file : files) {
        auto message = MailParse::parse(file, maxBytes);
        if (json) {
            std::cout << (message ? messageJson(*message) : std::string("null")) << "\n";
        } else if (message) {
            printMessage(*message);
        }
        if (!message) {
            std::cerr << "no message: " << file << "\n";
            status = 1;
        }
    }
    return status;
}

// Writes the bytes to a new file; an existing file is replaced only when `overwrite` is set.
bool writeFile(const std::filesystem::path& path, const std::string& data, bool overwrite) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (overwrite ? O_TRUNC : O_EXCL);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && done == data.size();
}

int attachmentCommand(const Args& args) {
    Args rest = mailtool::positional(args, {"-o"});
    std::string out = mailtool::option(args, "-o");
    if (rest.size() != 2 || out.empty()) return mailtool::usageError("attachment");
    auto content = MailParse::attachmentData(rest[0], std::stoll(rest[1]));
    if (!content) {
        std::cerr << "no attachment " << rest[1] << " in " << rest[0] << "\n";
        return 1;
    }
    std::filesystem::path target = out;
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) target /= MailParse::safeSaveName(content->name);
    if (!writeFile(target, content->data, mailtool::hasFlag(args, "--force"))) {
        std::cerr << "cannot write " << target.string() << " (exists? use --force)\n";
        return 1;
    }
    std::cout << target.string() << "\n";
    return 0;
}

int saveNameCommand(const Args&) {
    std::cout << MailParse::safeSaveName(mailtool::readStdin()) << "\n";
    return 0;
}

const bool added =
    mailtool::add({"parse", "FILE [--max-bytes N] | --json FILE...", "parses message files",
                   &parseCommand}) &&
    mailtool::add({"attachment", "FILE N -o OUT [--force]",
                   "saves attachment N; OUT a folder: under its safe name; never overwrites "
                   "without --force",
                   &attachmentCommand}) &&
    mailtool::add(
        {"save-name", "< NAME", "the file name used to save an attachment", &saveNameCommand});

} // namespace
