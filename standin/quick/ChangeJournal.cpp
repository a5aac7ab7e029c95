#include "standin/quick/ChangeJournal.h"

#include "base/RegularFile.h"
#include "standin/quick/QuickFiles.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace ChangeJournal {
namespace {

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (size_t from = 0;;) {
        const size_t tab = line.find('\t', from);
        out.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
        if (tab == std::string_view::npos) return out;
        from = tab + 1;
    }
}

// Takes one whole line in; false when it is not in the engine's form.
bool take(Contents& c, std::string_view line) {
    const auto f = fields(line);
    const int64_t id = f.size() >= 2 ? QuickFiles::plainNumber(f[1]) : -1;
    if (id <= 0) return false;
    if (f[0] == "next" && f.size() == 2) {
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
        c.wholeBytes = lines.lineOffset() + int64_t(line.size()) + 1;
    }
    if (lines.status() != RegularFile::Contents::Status::ok) return std::nullopt;
    c.damaged += lines.overlong();
    return c;
}

} // namespace ChangeJournal
