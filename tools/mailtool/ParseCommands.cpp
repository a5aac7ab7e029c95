// Message commands: parse a file, extract one attachment.
#include "base/Descriptor.h"
#include "mail/MailParse.h"
#include "tools/mailtool/Commands.h"
#include "tools/mailtool/Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

using mailtool::Args;
using mailtool::jsonString;
using mailtool::Lines;
using mailtool::shown;

// Builds one JSON object by hand on a single line. Every string value goes through jsonString, so
// a line feed inside a body cannot split the line that parseCommand prints for a file.
std::string messageJson(const MailParse::Message& m) {
    std::string out = "{";
    // Each call leaves a trailing comma, so another member must always follow the last field;
    // "html" does so here.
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
    // A message without an HTML part gives null, which a reader can tell from an empty HTML part,
    // given as "".
    out += "\"html\":" + (m.html ? jsonString(*m.html) : std::string("null")) + ",";
    out += "\"attachments\":[";
    for (size_t i = 0; i < m.attachments.size(); ++i) {
        const auto& a = m.attachments[i];
        // The comma goes before each entry except the first, so an empty list stays [] and no
        // comma trails.
        out += (i ? ",{" : "{") + jsonString("name") + ":" + jsonString(a.name) + "," +
               jsonString("mime") + ":" + jsonString(a.mime) + "," + jsonString("size") + ":" +
               std::to_string(a.size) + "}";
    }
    out += "],\"truncated\":" + std::string(m.truncated ? "true" : "false") +
           ",\"skippedParts\":" + std::to_string(m.skippedParts) + "}";
    return out;
}

// Header values use the one-line form of shown, so a subject holding a line feed prints \x0a and
// cannot fake a further header line. Only the body keeps its line feeds and tabs.
void printMessage(const MailParse::Message& m) {
    std::cout << "Subject: " << shown(m.subject) << "\nFrom: " << shown(m.from)
              << "\nTo: " << shown(m.to) << "\nCc: " << shown(m.cc) << "\nDate: " << shown(m.date)
              << "\nMessage-ID: " << shown(m.messageID) << "\n";
    // Attachments are numbered from 0, by their position in the list.
    for (size_t i = 0; i < m.attachments.size(); ++i) {
        const auto& a = m.attachments[i];
        std::cout << "Attachment " << i << ": " << shown(a.name) << " (" << shown(a.mime) << ", "
                  << a.size << " bytes)\n";
    }
    if (m.skippedParts > 0) std::cout << "Parts left out by the limits: " << m.skippedParts << "\n";
    std::cout << "\n" << shown(m.text, Lines::kept) << "\n";
}

// With --json, one line per file ("null" when it holds no message).
int parseCommand(const Args& args) {
    Args files = mailtool::positional(args, {"--max-bytes"});
    bool json = mailtool::hasFlag(args, "--json");
    // Without --json exactly one file is accepted; with it, one or more.
    if (files.empty() || (!json && files.size() != 1)) return mailtool::usageError("parse");
    std::string max = mailtool::option(args, "--max-bytes");
    // The presence of the flag decides, not its value, so an empty value still goes to integer
    // rather than silently selecting the default.
    const int64_t maxBytes = mailtool::hasFlag(args, "--max-bytes") ? mailtool::integer(max, 1)
                                                                    : MailParse::kDefaultMaxBytes;
    // Holds the result of the latest failure. A later file that parses does not reset it, so one
    // bad file among several still shows in the exit status.
    int status = 0;
    for (const auto& file : files) {
        auto message = MailParse::parse(file, maxBytes);
        if (json) {
            std::cout << (message ? messageJson(*message) : std::string("null")) << "\n";
        } else if (message) {
            printMessage(*message);
        }
        // The file itself is examined only after parsing has failed. An empty fault means that
        // nothing was wrong with the file as such, so its content is to blame. The remaining files
        // are still handled.
        if (!message) {
            const std::string fault = mailtool::fileFault(file);
            status = mailtool::failure(file, fault.empty() ? "not a message" : fault);
        }
    }
    return status;
}

// Writes the bytes to a new file; an existing regular file is replaced only when `overwrite` is
// set. Empty on success, else the cause.
std::string writeFile(const std::filesystem::path& path, const std::string& data, bool overwrite) {
    // lstat does not follow a symbolic link, so a link at the path is refused as not regular, even
    // when it points to a regular file. If lstat fails, open below decides and supplies the cause.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return "not a regular file";
        if (!overwrite) return "exists (use --force)";
    }
    // O_NONBLOCK and the check on the descriptor: a FIFO put there meanwhile never blocks.
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (overwrite ? 0 : O_EXCL);
    // Without overwrite, O_EXCL makes open fail if the name has appeared since the check above,
    // and that gives the same "exists" answer. O_NOFOLLOW does likewise for a link put there in
    // between.
    Descriptor fd(::open(path.c_str(), flags, 0644));
    if (fd.get() < 0) {
        if (errno == EEXIST) return "exists (use --force)";
        // With O_CREAT a missing file is no error, so ENOENT points to the folder.
        if (errno == ENOENT) return "no such folder: " + path.parent_path().string();
        return std::strerror(errno);
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return "not a regular file";
    // Truncation waits until the descriptor is known to be a regular file, which is why open is
    // not given O_TRUNC. Without it, writing 4 bytes over an old file of 10 would leave 6 old
    // bytes at the end.
    if (::ftruncate(fd.get(), 0) != 0) return std::strerror(errno);
    size_t done = 0;
    // write may take less than it was offered: if 60 of 100 bytes go out, the next round starts at
    // offset 60 with 40 left. An interrupted call is repeated, and a result of 0 ends the loop as
    // a failure instead of spinning.
    while (done < data.size()) {
        ssize_t n = ::write(fd.get(), data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? std::strerror(errno) : "write failed";
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close, so success is not claimed before it.
    if (!fd.close()) return std::strerror(errno);
    return {};
}

// Checks the source file first, so that an unreadable file is not reported as a missing
// attachment, then fetches the content, settles the target path and writes it.
int attachmentCommand(const Args& args) {
    Args rest = mailtool::positional(args, {"-o"});
    std::string out = mailtool::option(args, "-o");
    if (rest.size() != 2 || out.empty()) return mailtool::usageError("attachment");
    const int64_t index = mailtool::integer(rest[1], 0);
    if (const std::string fault = mailtool::fileFault(rest[0]); !fault.empty())
        return mailtool::failure(rest[0], fault);
    auto content = MailParse::attachmentData(rest[0], index);
    if (!content) return mailtool::failure(rest[0], "no attachment " + rest[1]);
    std::filesystem::path target = out;
    std::error_code ec;
    // The error_code overload does not throw; if the check fails, OUT is taken as the file name
    // itself. For a folder, the name from the mail is used only after safeSaveName.
    if (std::filesystem::is_directory(target, ec)) target /= MailParse::safeSaveName(content->name);
    if (const std::string fault =
            writeFile(target, content->data, mailtool::hasFlag(args, "--force"));
        !fault.empty())
        return mailtool::failure(target.string(), fault);
    // Prints the final path, which the caller cannot know beforehand when OUT is a folder.
    std::cout << shown(target.string()) << "\n";
    return 0;
}

int saveNameCommand(const Args&) {
    std::cout << shown(MailParse::safeSaveName(mailtool::readStdin())) << "\n";
    return 0;
}

// Static initialisation runs these calls, which register the commands that main later looks up.
// The chain stops at the first add that returns false.
const bool parseCommandsAdded =
    mailtool::add({"parse", "FILE [--max-bytes N] | --json FILE...", "parses message files",
                   &parseCommand}) &&
    mailtool::add({"attachment", "FILE N -o OUT [--force]",
                   "saves attachment N; OUT a folder: under its safe name; never overwrites "
                   "without --force",
                   &attachmentCommand}) &&
    mailtool::add(
        {"save-name", "< NAME", "the file name used to save an attachment", &saveNameCommand});

} // namespace
