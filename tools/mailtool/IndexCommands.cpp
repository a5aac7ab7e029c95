// Archive index commands: each prints JSON on one line (the index command prints its progress
// lines first). Without a readable index a query prints null and exits 1.
#include "mail/IndexCandidates.h"
#include "mail/IndexPaths.h"
#include "mail/MailIndex.h"
#include "tools/mailtool/Commands.h"
#include "tools/mailtool/Output.h"

#include <iostream>
#include <optional>
#include <sstream>

namespace {

using mailtool::Args;
using mailtool::jsonString;

// Seventeen significant digits are enough to read the same double back. Whole values print without
// a decimal point while they fit in those digits.
std::string json(double value) {
    std::ostringstream s;
    s.precision(17);
    s << value;
    return s.str();
}

// The comma goes before every item but the first, so an empty list gives []. `each` must return
// finished JSON, as nothing is escaped here.
template <class T, class F> std::string jsonList(const std::vector<T>& items, F each) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + each(items[i]);
    return out + "]";
}

// Flags that take a value. positional() needs them to skip the value too: without "--limit" here,
// "ROOT --limit 5" would read 5 as the query. "--attachments" has no value and is dropped for its
// leading dashes.
const std::vector<std::string_view> filterFlags = {"--folder", "--from", "--to", "--offset",
                                                   "--limit"};

// Tests for the flag and not for an empty value, so an empty folder name given on purpose still
// sets the filter, while an absent flag leaves the field as it was constructed. "--from" or "--to"
// without a value reaches real() as empty text and throws BadNumber.
MailIndex::Filter filterOf(const Args& args) {
    MailIndex::Filter f;
    if (mailtool::hasFlag(args, "--folder")) f.folder = mailtool::option(args, "--folder");
    if (mailtool::hasFlag(args, "--from"))
        f.from = mailtool::real(mailtool::option(args, "--from"));
    if (mailtool::hasFlag(args, "--to")) f.to = mailtool::real(mailtool::option(args, "--to"));
    f.onlyAttachments = mailtool::hasFlag(args, "--attachments");
    return f;
}

// A count or position option: a whole number, 0 or more.
std::int64_t number(const Args& args, std::string_view flag, std::int64_t fallback) {
    // The lower bound of 0 makes "-1" throw BadNumber, as does a flag without a value; only an
    // absent flag gives the fallback.
    return mailtool::hasFlag(args, flag) ? mailtool::integer(mailtool::option(args, flag), 0)
                                         : fallback;
}

// The export folder of a command must exist: a missing one never reads as an empty archive.
std::optional<int> badRoot(const std::string& root) {
    // Returns the exit status to pass on, or nothing when the folder is usable, so callers leave
    // as soon as it holds a value.
    if (const std::string fault = mailtool::folderFault(root); !fault.empty())
        return mailtool::failure(root, fault);
    return std::nullopt;
}

// The null goes to standard output for the program reading the JSON, and the reason goes to
// standard error. The returned status is 1.
int noIndex(const std::string& root) {
    std::cout << "null\n";
    return mailtool::failure(root, "no readable index");
}

// Only works out the path, so unlike the other commands here it does not ask for the folder to
// exist.
int indexPathCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("index-path");
    std::cout << mailtool::shown(MailIndex::indexPath(args[0])) << "\n";
    return 0;
}

int candidatesCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("candidates");
    if (const auto bad = badRoot(args[0])) return *bad;
    // The standardized root is passed with a slash at its end, while the error below names the
    // folder as the user typed it.
    const auto list = MailIndex::candidates(MailIndex::standardizedRoot(args[0]) + "/");
    // No list at all is a failure; a list without paths is a valid answer and prints an empty
    // array.
    if (!list) {
        std::cout << "null\n";
        return mailtool::failure(args[0] + "/MANIFEST.csv", "unreadable");
    }
    std::cout << "{\"paths\":"
              << jsonList(list->paths, [](const std::string& p) { return jsonString(p); })
              << ",\"rejected\":" << list->rejected << "}\n";
    return 0;
}

int indexCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("index");
    if (const auto bad = badRoot(args[0])) return *bad;
    // Every file that gives no message is named, with the cause.
    const auto extract = [](const std::string& path, int fd) {
        // The message is read from the open descriptor. The path serves only to find the cause
        // afterwards, and a file that looks readable by then is reported as "not a message". The
        // status failure() returns is ignored here, so the build is not ended by it.
        auto message = MailParse::parseOpen(fd, MailParse::kDefaultMaxBytes);
        if (!message) {
            const std::string fault = mailtool::fileFault(path);
            mailtool::failure(path, fault.empty() ? "not a message" : fault);
        }
        return message;
    };
    const MailIndex::BuildResult r =
        MailIndex::build(args[0], extract, [](std::int64_t d, std::int64_t t) {
            // Progress shares standard output with the result, so a reader of the JSON must take
            // the last line.
            std::cout << "progress " << d << "/" << t << "\n";
        });
    // Failed files and a cancelled build show only in these fields; the exit status is 0 either
    // way.
    std::cout << "{\"indexed\":" << r.indexed << ",\"skipped\":" << r.skipped
              << ",\"removed\":" << r.removed << ",\"failed\":" << r.failed
              << ",\"cancelled\":" << (r.cancelled ? "true" : "false") << "}\n";
    return 0;
}

int searchCommand(const Args& args) {
    // Only "--limit" is skipped together with its value. Another flag's value stays as an
    // argument, so "ROOT word --offset 5" counts three and gives the usage error.
    const Args pos = mailtool::positional(args, {"--limit"});
    if (pos.size() != 2) return mailtool::usageError("search");
    // Usage errors come first, then the folder.
    const std::int64_t limit = number(args, "--limit", 200);
    if (const auto bad = badRoot(pos[0])) return *bad;
    const auto hits = MailIndex::search(pos[0], pos[1], std::nullopt, limit);
    // No hits print as [] with status 0.
    std::cout << jsonList(hits, [](const MailIndex::Hit& h) {
        return "{\"path\":" + jsonString(h.path) + ",\"subject\":" + jsonString(h.subject) +
               ",\"from\":" + jsonString(h.from) + ",\"date\":" + jsonString(h.date) +
               ",\"folder\":" + jsonString(h.folder) + ",\"snippet\":" + jsonString(h.snippet) +
               "}";
    }) << "\n";
    return 0;
}

int rowsCommand(const Args& args) {
    const Args pos = mailtool::positional(args, filterFlags);
    // The query is optional here, and leaving it out passes an empty string. A query of several
    // words must be quoted, or the extra words exceed the limit of two.
    if (pos.empty() || pos.size() > 2) return mailtool::usageError("rows");
    // Numbers are parsed before the folder is checked, so a bad number is reported even when the
    // folder is missing too.
    const MailIndex::Filter filter = filterOf(args);
    const std::int64_t offset = number(args, "--offset", 0), limit = number(args, "--limit", 200);
    if (const auto bad = badRoot(pos[0])) return *bad;
    const auto rows = MailIndex::rows(pos[0], pos.size() > 1 ? pos[1] : "", filter, offset, limit);
    std::cout << jsonList(rows, [](const MailIndex::Row& r) {
        // The date is printed as a quoted string, but "ts" and "attachments" are bare numbers.
        return "{\"path\":" + jsonString(r.path) + ",\"subject\":" + jsonString(r.subject) +
               ",\"from\":" + jsonString(r.from) + ",\"to\":" + jsonString(r.to) +
               ",\"date\":" + jsonString(r.date) + ",\"ts\":" + json(r.ts) +
               ",\"folder\":" + jsonString(r.folder) +
               ",\"attachments\":" + std::to_string(r.attachments) +
               ",\"snippet\":" + jsonString(r.snippet) + "}";
    }) << "\n";
    return 0;
}

int countCommand(const Args& args) {
    const Args pos = mailtool::positional(args, filterFlags);
    if (pos.empty() || pos.size() > 2) return mailtool::usageError("count");
    const MailIndex::Filter filter = filterOf(args);
    if (const auto bad = badRoot(pos[0])) return *bad;
    const auto n = MailIndex::count(pos[0], pos.size() > 1 ? pos[1] : "", filter);
    // An empty optional means there was no index to ask, which is different from a count of zero:
    // that prints 0 and exits with 0.
    if (!n) return noIndex(pos[0]);
    std::cout << *n << "\n";
    return 0;
}

int statsCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("stats");
    if (const auto bad = badRoot(args[0])) return *bad;
    const auto s = MailIndex::stats(args[0]);
    // Must come before any output, since the lines below read through the optional and write the
    // object piece by piece.
    if (!s) return noIndex(args[0]);
    std::cout << "{\"count\":" << s->count << ",\"withAttachments\":" << s->withAttachments
              << ",\"bytes\":" << s->bytes << ",\"oldest\":" << json(s->oldest)
              << ",\"newest\":" << json(s->newest) << ",\"folders\":"
              << jsonList(s->folders,
                          [](const MailIndex::FolderCount& f) {
                              return "{\"folder\":" + jsonString(f.folder) +
                                     ",\"count\":" + std::to_string(f.count) + "}";
                          })
              << "}\n";
    return 0;
}

// Runs before main, during static initialisation. && would stop at the first false, but add()
// returns true each time, so all seven are registered, in the order written here.
const bool indexCommandsAdded =
    mailtool::add(
        {"index-path", "ROOT", "the index file of an export folder", &indexPathCommand}) &&
    mailtool::add(
        {"candidates", "ROOT", "the message files the index would hold", &candidatesCommand}) &&
    mailtool::add({"index", "ROOT", "brings the index of an export up to date", &indexCommand}) &&
    mailtool::add({"search", "ROOT QUERY [--limit N]", "ranked search hits", &searchCommand}) &&
    mailtool::add(
        {"rows",
         "ROOT [QUERY] [--folder F] [--from TS] [--to TS] [--attachments] [--offset N] [--limit N]",
         "a page of the archive list", &rowsCommand}) &&
    mailtool::add({"count", "ROOT [QUERY] [--folder F] [--from TS] [--to TS] [--attachments]",
                   "the number of matching messages", &countCommand}) &&
    mailtool::add({"stats", "ROOT", "the totals of an index", &statsCommand});

} // namespace
