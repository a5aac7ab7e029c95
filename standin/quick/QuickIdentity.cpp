#include "standin/quick/QuickIdentity.h"

#include "base/RegularFile.h"
#include "standin/quick/QuickFiles.h"

#include <cctype>
#include <ctime>

using namespace QuickMailbox;
using QuickFiles::field;
using QuickFiles::split;

namespace QuickIdentity {
namespace {

// The header block is all a message's identity needs; bodies may be large.
constexpr int64_t kHeadLimit = 256 * 1024;

// A Message-ID without white space and angle brackets around it.
std::string_view bareId(std::string_view id) {
    id = trimmed(id);
    if (id.size() >= 2 && id.front() == '<' && id.back() == '>')
        id = trimmed(id.substr(1, id.size() - 2));
    return id;
}

struct Headers {
    std::string subject, messageID;
    bool subjectSure = true, idSure = true; // read as the engine's decoder would
};

// The header fields as the engine's reader takes them: unfolded, the first non-empty one of
// each name; a value it would decode (encoded words, bytes outside printable ASCII) is unsure.
Headers parse(std::string_view message) {
    Headers h;
    std::string name, value;
    const auto finish = [&] {
        std::string key(trimmed(name));
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (key == "subject" && h.subjectSure && h.subject.empty()) {
            const std::string_view text = trimmed(value);
            if (!printable(text) || text.find("=?") != std::string_view::npos)
                h.subjectSure = false;
            else
                h.subject = text;
        } else if (key == "message-id" && h.idSure && h.messageID.empty()) {
            if (!printable(value))
                h.idSure = false;
            else
                h.messageID = bareId(value);
        }
        name.clear();
        value.clear();
    };
    for (size_t at = 0; at <= message.size();) {
        size_t end = message.find('\n', at);
        if (end == std::string_view::npos) end = message.size();
        std::string_view line = message.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break; // end of the header block
        if ((line[0] == ' ' || line[0] == '\t') && !name.empty()) {
            value += ' ';
            value += trimmed(line); // a folded line continues the field
            continue;
        }
        finish();
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        name = line.substr(0, colon);
        value = line.substr(colon + 1);
    }
    finish();
    return h;
}

// "yyyy-MM-dd HH:mm:ss" in local time, as the engine writes received times; none for a year
// the two calendars might write otherwise.
std::optional<std::string> receivedText(int64_t seconds) {
    const time_t t = time_t(seconds);
    tm local{};
    if (!::localtime_r(&t, &local) || local.tm_year + 1900 < 1000 || local.tm_year + 1900 > 9999)
        return std::nullopt;
    char text[32];
    if (::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) != 19) return std::nullopt;
    return std::string(text);
}

struct Facts {
    int64_t received = 0;
    int flagStatus = 0;
};

std::optional<Facts> factsOf(int64_t id, const std::string& row) {
    if (row.empty() || row.back() != '\n') return std::nullopt;
    const auto f = split(std::string_view(row).substr(0, row.size() - 1), '\t');
    if (f.size() < 4 || QuickFiles::plainNumber(f[0]) != id) return std::nullopt;
    const auto received = QuickFiles::wholeNumber(f[1]);
    if (!received || f[2].size() != 1 || f[2][0] < '0' || f[2][0] > '2') return std::nullopt;
    return Facts{*received, f[2][0] - '0'};
}

// The folder's name as the mail client shows it: the last part of its Maildir++ name.
std::string_view folderName(std::string_view dirName) {
    if (dirName.empty()) return "Inbox";
    return dirName.substr(dirName.rfind('.') + 1);
}

} // namespace

std::optional<Seen> look(int64_t id, const Where& where) {
    const auto file = fileOf(where.dir, where.base);
    if (!file || !where.facts) return std::nullopt;
    const auto facts = factsOf(id, *where.facts);
    if (!facts) return std::nullopt;
    const bool info = file->name.size() > where.base.size();
    Seen m{*file, facts->received, facts->flagStatus,
           info ? file->name.substr(where.base.size() + 3) : std::string()};
    const bool flagged = m.flags.find('F') != std::string::npos;
    // The engine brings the flag status into line with the file's flag first, and records it.
    if ((flagged && m.flagStatus == 0) || (!flagged && m.flagStatus == 1)) return std::nullopt;
    return m;
}

std::optional<bool> matches(const Seen& m, std::string_view messageID, std::string_view subject,
                            std::string_view received) {
    if (!received.empty()) {
        const auto text = receivedText(m.received);
        if (!text) return std::nullopt;
        if (received != *text) return false;
    }
    if (messageID.empty() && subject.empty()) return true;
    const auto head = RegularFile::read(m.file.path, kHeadLimit);
    if (head.status != RegularFile::Contents::Status::ok) return std::nullopt;
    const Headers h = parse(head.bytes);
    if (!messageID.empty()) {
        if (!h.idSure) return std::nullopt;
        if (bareId(messageID) != h.messageID) return false;
    }
    if (subject.empty()) return true;
    if (!h.subjectSure) return std::nullopt;
    return trimmed(subject) == trimmed(h.subject);
}

std::optional<std::string> word(const std::vector<std::string_view>& row, const Where* where) {
    const int64_t id = QuickFiles::plainNumber(field(row, 0));
    if (id < 0) return "unknown";
    if (!where) return "missing";
    const auto m = look(id, *where);
    if (!m) return std::nullopt;
    if (where->deletedItems) return "missing";
    const auto same = matches(*m, field(row, 1), field(row, 2), field(row, 3));
    if (!same) return std::nullopt;
    if (!*same) return "changed";
    const std::string_view folderId = field(row, 6);
    if (!folderId.empty() && std::to_string(where->folder) != folderId &&
        folderName(where->dirName) != field(row, 7))
        return "changed";
    if (field(row, 4) == "1" && m->flags.find('S') == std::string::npos) return "unread";
    if (field(row, 5) == "1" && m->flagStatus == 1) return "flagged";
    return "ok";
}

} // namespace QuickIdentity
