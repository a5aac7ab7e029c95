#include "standin/quick/QuickRemoval.h"

#include "standin/quick/ChangeJournal.h"
#include "standin/quick/QuickFiles.h"
#include "standin/quick/QuickIdentity.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <set>
#include <unistd.h>

namespace QuickRemoval {
namespace {

using QuickFiles::field;
using QuickMailbox::Places;
using QuickMailbox::Where;

// What a row comes to, judged before anything changes: a word alone, or a file to remove or
// move and the journal lines that record it.
struct Verdict {
    std::string word = {};          // the answer when nothing is to change
    std::string from = {}, to = {}; // the file, and where it goes ("" to remove it)
    std::string lines = {};
    std::string undo = {}; // for a move: the lines that put it back where it was
};

// Taken for granted once a row's change is made.
constexpr const char* kDone[] = {"purged", "deleted"};

// The message's facts row with another origin folder, written as the engine writes it; none
// when the engine would write the row otherwise than it stands.
std::optional<std::string> withOrigin(int64_t id, const std::string& row, int64_t origin) {
    if (row.empty() || row.back() != '\n') return std::nullopt;
    const auto f = QuickFiles::split(std::string_view(row).substr(0, row.size() - 1), '\t');
    const auto canonical = [](std::string_view n) {
        const auto v = QuickFiles::wholeNumber(n);
        return v && std::to_string(*v) == n;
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

// Makes the changes in order (a message asked twice is gone the second time) and answers. A
// move is written down before the rename, so a run that dies between the two leaves a journal
// naming Deleted Items for a file still where it was, which the next whole opening finds there
// with its facts; a rename first would lose the origin folder of the message it moved. A
// removal is written down after the file goes: a file left behind would be found again.
std::string carryOut(const std::string& root, const Rows& rows, const Places& places,
                     const std::vector<Verdict>& verdicts, const char* done) {
    // The crash tests' point: the front dies right after its Nth write (each journal append,
    // rename and removal is one).
    const char* dieAt = std::getenv("DOVANE_QUICK_DIE_AFTER");
    int64_t writesLeft = dieAt ? QuickFiles::plainNumber(dieAt) : -1;
    const auto wrote = [&] {
        if (--writesLeft == 0) ::raise(SIGKILL);
    };
    ChangeJournal::Writer journal(root, places.journalBytes);
    std::set<int64_t> changed;
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Verdict& v = verdicts[i];
        std::string word = v.word;
        const int64_t id = QuickFiles::plainNumber(rows[i][0]);
        if (word.empty() && changed.count(id)) {
            // Asked twice: removed, it is gone; moved, it is in Deleted Items now.
            word = v.to.empty() ? "missing" : done;
        } else if (word.empty() && v.to.empty()) {
            const bool removed = ::unlink(v.from.c_str()) == 0;
            wrote();
            if (removed) {
                // A line that fails is taken in by the next whole opening, which finds no file.
                journal.append(v.lines);
                wrote();
            }
            word = removed ? done : "failed";
            if (removed) changed.insert(id);
        } else if (word.empty() && QuickMailbox::exists(v.to)) {
            word = "failed"; // as the rename would, with nothing written down
        } else if (word.empty()) {
            const bool noted = journal.append(v.lines);
            wrote();
            bool moved = false;
            if (noted) {
                moved = ::renameat2(AT_FDCWD, v.from.c_str(), AT_FDCWD, v.to.c_str(),
                                    RENAME_NOREPLACE) == 0;
                wrote();
                if (!moved) journal.append(v.undo);
            }
            word = moved ? done : "failed";
            if (moved) changed.insert(id);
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
        if (!w) return Verdict{.word = "missing"};
        const int64_t id = QuickFiles::plainNumber(field(row, 0));
        const auto m = QuickIdentity::look(id, *w);
        if (!m) return std::nullopt;
        if (!w->deletedItems) return Verdict{.word = "not-deleted"};
        const auto same = QuickIdentity::matches(*m, field(row, 1), field(row, 2), field(row, 3));
        if (!same) return std::nullopt;
        if (!*same) return Verdict{.word = "changed"};
        if (ask) return Verdict{.word = "deleted"};
        return Verdict{.from = m->file.path, .lines = ChangeJournal::goneLine(id)};
    });
}

std::optional<std::string> remove(const std::string& root, const Rows& rows, const Places& places,
                                  bool forGood) {
    const char* done = forGood ? kDone[0] : kDone[1];
    return answer(root, rows, places, done, [&](const auto& row) -> std::optional<Verdict> {
        const Where* w = placeOf(places, field(row, 0));
        if (!w) return Verdict{.word = "missing"};
        const int64_t id = QuickFiles::plainNumber(field(row, 0));
        const auto m = QuickIdentity::look(id, *w);
        if (!m) return std::nullopt;
        if (forGood) return Verdict{.from = m->file.path, .lines = ChangeJournal::goneLine(id)};
        if (w->deletedItems) return Verdict{.word = "deleted"}; // there already
        std::string flags = m->flags;
        std::sort(flags.begin(), flags.end());
        const auto facts = withOrigin(id, *w->facts, w->folder);
        if (!w->trash || !facts || !QuickMailbox::printable(flags)) return std::nullopt;
        const auto placeLine = [&](int64_t folder) {
            return ChangeJournal::placeLine(id, std::to_string(folder), w->base);
        };
        return Verdict{.from = m->file.path,
                       .to = w->trash->dir + "/cur/" + w->base + ":2," + flags,
                       .lines = placeLine(w->trash->folder) + ChangeJournal::factsLine(*facts),
                       .undo = placeLine(w->folder) + ChangeJournal::factsLine(*w->facts)};
    });
}

} // namespace QuickRemoval
