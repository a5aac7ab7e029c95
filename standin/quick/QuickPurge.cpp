#include "standin/quick/QuickPurge.h"

#include "standin/quick/ChangeJournal.h"
#include "standin/quick/QuickFiles.h"
#include "standin/quick/QuickIdentity.h"

#include <set>
#include <unistd.h>

namespace QuickPurge {
namespace {

std::string_view field(const std::vector<std::string_view>& row, size_t i) {
    return i < row.size() ? row[i] : std::string_view();
}

struct Verdict {
    std::string word;   // the answer when nothing is to be removed
    std::string remove; // the file to remove for "purged"
};

// What the engine would answer for the row, before anything is removed.
std::optional<Verdict> judge(const std::vector<std::string_view>& row,
                             const QuickMailbox::Places& places, bool ask) {
    const int64_t id = QuickFiles::plainNumber(field(row, 0));
    const auto at = id < 0 ? places.where.end() : places.where.find(id);
    if (at == places.where.end()) return Verdict{"missing", {}};
    const auto m = QuickIdentity::look(id, at->second);
    if (!m) return std::nullopt;
    if (!at->second.deletedItems) return Verdict{"not-deleted", {}};
    const auto same = QuickIdentity::matches(*m, field(row, 1), field(row, 2), field(row, 3));
    if (!same) return std::nullopt;
    if (!*same) return Verdict{"changed", {}};
    if (ask) return Verdict{"deleted", {}};
    return Verdict{{}, m->file.path};
}

} // namespace

std::optional<std::string> answer(const std::string& root,
                                  const std::vector<std::vector<std::string_view>>& rows,
                                  const QuickMailbox::Places& places, bool ask) {
    // A journal due to be folded is the whole engine's to fold.
    if (places.journalBytes > ChangeJournal::kFoldBytes) return std::nullopt;
    std::vector<Verdict> verdicts;
    for (const auto& row : rows) {
        auto verdict = judge(row, places, ask);
        if (!verdict) return std::nullopt;
        verdicts.push_back(std::move(*verdict));
    }
    ChangeJournal::Writer journal(root, places.journalBytes);
    std::set<int64_t> removed;
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string word = verdicts[i].word;
        if (word.empty()) {
            const int64_t id = QuickFiles::plainNumber(rows[i][0]);
            if (removed.count(id))
                word = "missing"; // asked twice: gone since
            else if (::unlink(verdicts[i].remove.c_str()) != 0)
                word = "failed";
            else {
                word = "purged";
                removed.insert(id);
                // Kept at once, so a run that dies loses none; a failed line is taken in by the
                // next whole opening, which finds the file gone.
                journal.append("X\t" + std::to_string(id) + "\n");
            }
        }
        out.append(rows[i][0]).append("\t").append(word).append("\n");
    }
    journal.sync();
    return out;
}

} // namespace QuickPurge
