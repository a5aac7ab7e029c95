#include "standin/quick/QuickCheck.h"

#include "base/RegularFile.h"
#include "standin/quick/QuickContent.h"
#include "standin/quick/QuickFiles.h"
#include "standin/quick/QuickIdentity.h"
#include "standin/quick/QuickMailbox.h"
#include "standin/quick/QuickRemoval.h"
#include "standin/quick/QuickRunLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace QuickMailbox;
using QuickFiles::split;

namespace QuickCheck {
namespace {

using Row = std::vector<std::string_view>;

// The request rows, when every field is printable ASCII (read alike by every reader).
struct Request {
    // On the heap, so the rows' views survive moving the request (a short text lives inside
    // its string).
    std::unique_ptr<const std::string> text;
    std::vector<Row> rows;
};

std::optional<Request> requestRows(const char* spec) {
    auto file = RegularFile::read(spec, QuickFiles::kMaxRequestBytes, RegularFile::Over::refuse);
    if (file.status != RegularFile::Contents::Status::ok) return std::nullopt;
    Request request{std::make_unique<const std::string>(std::move(file.bytes)), {}};
    for (const std::string_view line : split(*request.text, '\n')) {
        if (line.empty()) continue;
        if (line.size() > 4096) return std::nullopt;
        Row fields = split(line, '\t');
        if (!std::all_of(fields.begin(), fields.end(), printable)) return std::nullopt;
        request.rows.push_back(std::move(fields));
    }
    return request;
}

// Rows that only ask whether messages still exist: the id and nothing else given.
bool onlyExistence(const std::vector<Row>& rows) {
    return std::all_of(rows.begin(), rows.end(), [](const Row& row) {
        return std::all_of(row.begin() + 1, row.end(), [](auto f) { return f.empty(); });
    });
}

// Whether each message lies where the table places it, as the existence answer needs it.
std::optional<std::string> existenceAnswer(const std::vector<Row>& rows,
                                           const std::map<int64_t, Where>& where) {
    std::map<std::string, std::set<std::string>> sought;
    for (const auto& [id, w] : where)
        sought[w.dir].insert(w.base);
    std::map<std::string, std::set<std::string>> found;
    for (const auto& [dir, bases] : sought)
        found[dir] = present(dir, bases);
    std::string out;
    for (const Row& row : rows) {
        const int64_t n = QuickFiles::plainNumber(row[0]);
        const auto at = n < 0 ? where.end() : where.find(n);
        const char* word = n < 0 ? "unknown" : "missing";
        if (at != where.end()) {
            if (!found[at->second.dir].count(at->second.base)) return std::nullopt; // moved
            if (!at->second.deletedItems) word = "ok";
        }
        out.append(row[0]).append("\t").append(word).append("\n");
    }
    return out;
}

// The answer rows of a run of `mode` (with its own argument `how`), or none when the whole
// engine must answer it.
std::optional<std::string> answerRows(const std::string& root, const std::string& mode,
                                      const std::string& how, const std::vector<Row>& rows) {
    std::set<int64_t> asked;
    for (const Row& row : rows)
        if (const int64_t n = QuickFiles::plainNumber(row[0]); n >= 0) asked.insert(n);
    // Held while the tables are read, and by a removal until its changes are in the journal.
    std::optional<Lock> table;
    table.emplace(root + "/ids.tsv");
    const bool existence = mode == QuickFiles::kSharedMode && onlyExistence(rows);
    const auto found = table->held() ? places(root, asked, !existence) : std::nullopt;
    if (!found) return std::nullopt;
    if (mode == "clean-purge") return QuickRemoval::purge(root, rows, *found, how == "ask");
    if (mode == "clean-delete") return QuickRemoval::remove(root, rows, *found, how == "purge");
    table.reset();
    const auto& where = found->where;
    if (existence) return existenceAnswer(rows, where);
    std::string out;
    for (const Row& row : rows) {
        const int64_t n = QuickFiles::plainNumber(row[0]);
        const auto at = n < 0 ? where.end() : where.find(n);
        const Where* w = at == where.end() ? nullptr : &at->second;
        const auto word =
            mode == QuickFiles::kSharedMode
                ? QuickIdentity::word(row, w)
                : QuickContent::word(row[0], std::string(QuickFiles::field(row, 1)), w);
        if (!word) return std::nullopt;
        out.append(row[0]).append("\t").append(*word).append("\n");
    }
    return out;
}

void say(const char* answer) {
    while (*answer) {
        const ssize_t n = ::write(1, answer, std::strlen(answer));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer += n;
    }
}

} // namespace

bool answer(int argc, char** argv) {
    if (argc < 5 || !*argv[3] || !*argv[4]) return false;
    const std::string mode = argv[2];
    const std::string how = argc > 5 ? argv[5] : "";
    const bool served =
        (argc == 5 && (mode == QuickFiles::kSharedMode || mode == "clean-content")) ||
        (mode == "clean-purge" && (argc == 5 || (argc == 6 && how == "ask"))) ||
        (mode == "clean-delete" && argc == 6 && (how == "trash" || how == "purge"));
    if (!served) return false;
    const char* faults = std::getenv("DOVANE_FAULTS");
    if (faults && *faults) return false;
    const auto root = mailboxTop();
    if (!root || exists(*root + "/standin-faults.tsv") || !clientDrivable(*root)) return false;
    const auto support = supportFolder();
    const auto request = requestRows(argv[3]);
    if (!support || !request || exists(argv[4])) return false;

    QuickRunLock lock;
    if (!lock.take(*support + "run.lock", mode)) return false;
    const auto out = answerRows(*root, mode, how, request->rows);
    if (!out) return false;
    // A removal has made its changes by now: the whole engine must not be asked again.
    say(QuickFiles::writeAtomic(argv[4], *out, 0600) ? "OK\n" : "ERR\tother\twrite\n");
    lock.release();
    return true;
}

} // namespace QuickCheck
