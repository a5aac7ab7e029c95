#include "standin/quick/QuickRemoval.h"

#include "standin/quick/ChangeJournal.h"
#include "standin/quick/QuickFiles.h"
#include "standin/quick/QuickIdentity.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <set>
#include <unistd.h>

namespace QuickRemoval {
namespace {

using QuickMailbox::Places;
using QuickMailbox::Where;

std::string_view field(const std::vector<std::string_view>& row, size_t i) {
    return i < row.size() ? row[i] : std::string_view();
}

// What a row comes to, judged before anything changes: a word alone, or a file to remove or
// move and the journal lines that record it.
struct Verdict {
    std::string word;     // the answer when nothing is to change
    std::string from, to; // the file, and where it goes ("" to remove it)
    std::string lines;
};

// Taken for granted once a row's change is made.
constexpr const char* kDone[] = {"purged", "deleted"};

// The message's facts row with another origin folder, written as the engine writes it; none
// when the engine would write the row otherwise than it stands.
std::optional<std::string> withOrigin(int64_t id, const std::string& row, int64_t origin) {
    if (row.empty() || row.back() != '\n') return std::nullopt;
    const auto f = QuickMailbox::split(std::string_view(row).substr(0, row.size() - 1), '\t');
    const auto canonical = [](std::string_view n) {
        const bool negative = !n.empty() && n.front() == '-';
        const int64_t v = QuickFiles::plainNumber(negative ? n.substr(1) : n);
        return v >= 0 && (negative ? "-" : "") + std::to_string(v) == n && n != "-0";
    };
    if (f.size() < 4 || QuickFiles::plainNumber(f[0]) != id || !canonical(f[0]) ||
        !canonical(f[1]) || f[2].size() != 1 || f[2][0] < '0' || f[2][0] > '2')
        return std::nullopt;
    std::string out = std::to_string(id) + "\t" + std::string(f[1]) + "\t" + std::string(f[2]) +
                      "\t" + std::to_string(origin);
    for (size_t i = 4; i < f.size(); ++i) {
        if (f[i].size() > 4096 || !QuickFiles::isCleanText(f[i])) return std::nullopt;
        if (!f[i].empty()) out.append("\t").append(f[i]);
    }
    return out + "\n";
}

// Makes the changes in order (a message asked twice is gone the second time) and answers.
std::string carryOut(const std::string& root, const Rows& rows, const Places& places,
                     const std::vector<Verdict>& verdicts, const char* done) {
    ChangeJournal::Writer journal(root, places.journalBytes);
    std::set<int64_t> changed;
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Verdict& v = verdicts[i];
        std::string word = v.word;
        if (word.empty()) {
            const int64_t id = QuickFiles::plainNumber(rows[i][0]);
            const bool made = !changed.count(id) &&
                              (v.to.empty() ? ::unlink(v.from.c_str()) == 0
                                            : ::renameat2(AT_FDCWD, v.from.c_str(), AT_FDCWD,
                                                          v.to.c_str(), RENAME_NOREPLACE) == 0);
            if (changed.count(id)) {
                // Asked twice: removed, it is gone; moved, it is in Deleted Items now.
                word = v.to.empty() ? "missing" : done;
            } else if (!made) {
                word = "failed";
            } else {
                word = done;
                changed.insert(id);
                // Kept at once, so a run that dies loses none; a line that fails is taken in by
                // the next whole opening, which finds the file where it went.
                journal.append(v.lines);
            }
        }
        out.append(rows[i][0]).append("\t").append(word).append("\n");
    }
    journal.sync();
    return out;
}

std::optional<std::string>
answer(const std::string& root, const Rows& rows, const Places& places, const char* done,
       const std::function<std::optional<Verdict>(const std::vector<std::string_view>&)>& judge) {
    // A journal due to be folded is the whole engine's to fold.
    if (places.journalBytes > ChangeJournal::kFoldBytes) return std::nullopt;
    std::vector<Verdict> verdicts;
    for (const auto& row : rows) {
        auto verdict = judge(row);
        if (!verdict) return std::nullopt;
        verdicts.push_back(std::move(*verdict));
    }
    return carryOut(root, rows, places, verdicts, done);
}

const Where* placeOf(const Places& places, std::string_view id) {
    const int64_t n = QuickFiles::plainNumber(id);
    const auto at = n < 0 ? places.where.end() : places.where.find(n);
    return at == places.where.end() ? nullptr : &at->second;
}

} // namespace

std::optional<std::string> purge(const std::string& root, const Rows& rows, const Places& places,
                                 bool ask) {
    return answer(root, rows, places, kDone[0], [&](const auto& row) -> std::optional<Verdict> {
        const Where* w = placeOf(places, field(row, 0));
        if (!w) return Verdict{"missing", {}, {}, {}};
        const int64_t id = QuickFiles::plainNumber(field(row, 0));
        const auto m = QuickIdentity::look(id, *w);
        if (!m) return std::nullopt;
        if (!w->deletedItems) return Verdict{"not-deleted", {}, {}, {}};
        const auto same = QuickIdentity::matches(*m, field(row, 1), field(row, 2), field(row, 3));
        if (!same) return std::nullopt;
        if (!*same) return Verdict{"changed", {}, {}, {}};
        if (ask) return Verdict{"deleted", {}, {}, {}};
        return Verdict{{}, m->file.path, {}, "X\t" + std::to_string(id) + "\n"};
    });
}

std::optional<std::string> remove(const std::string& root, const Rows& rows, const Places& places,
                                  bool forGood) {
    const char* done = forGood ? kDone[0] : kDone[1];
    return answer(root, rows, places, done, [&](const auto& row) -> std::optional<Verdict> {
        const Where* w = placeOf(places, field(row, 0));
        if (!w) return Verdict{"missing", {}, {}, {}};
        const int64_t id = QuickFiles::plainNumber(field(row, 0));
        const auto m = QuickIdentity::look(id, *w);
        if (!m) return std::nullopt;
        if (forGood) return Verdict{{}, m->file.path, {}, "X\t" + std::to_string(id) + "\n"};
        if (w->deletedItems) return Verdict{"deleted", {}, {}, {}}; // there already
        std::string flags = m->flags;
        std::sort(flags.begin(), flags.end());
        const auto facts = withOrigin(id, *w->facts, w->folder);
        if (!w->trash || !facts || !QuickMailbox::printable(flags)) return std::nullopt;
        return Verdict{{},
                       m->file.path,
                       w->trash->dir + "/cur/" + w->base + ":2," + flags,
                       "M\t" + std::to_string(id) + "\t" + std::to_string(w->trash->folder) + "\t" +
                           w->base + "\nD\t" + *facts};
    });
}

} // namespace QuickRemoval
