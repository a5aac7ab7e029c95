// Archive index commands: each prints JSON on one line (the index command prints its progress
// lines first). Without a readable index a query prints null and exits 1.
#include "mail/IndexCandidates.h"
#include "mail/IndexPaths.h"
#include "mail/MailIndex.h"
#include "tools/mailtool/Commands.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

using mailtool::Args;

std::string json(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string json(double value) {
    std::ostringstream s;
    s.precision(17);
    s << value;
    return s.str();
}

template <class T, class F> std::string jsonList(const std::vector<T>& items, F each) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + each(items[i]);
    return out + "]";
}

const std::vector<std::string_view> filterFlags = {"--folder", "--from", "--to", "--offset",
                                                   "--limit"};

MailIndex::Filter filterOf(const Args& args) {
    MailIndex::Filter f;
    if (mailtool::hasFlag(args, "--folder")) f.folder = mailtool::option(args, "--folder");
    if (mailtool::hasFlag(args, "--from")) f.from = std::stod(mailtool::option(args, "--from"));
    if (mailtool::hasFlag(args, "--to")) f.to = std::stod(mailtool::option(args, "--to"));
    f.onlyAttachments = mailtool::hasFlag(args, "--attachments");
    return f;
}

std::int64_t number(const Args& args, std::string_view flag, std::int64_t fallback) {
    return mailtool::hasFlag(args, flag) ? std::stoll(mailtool::option(args, flag)) : fallback;
}

int indexPathCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("index-path");
    std::cout << MailIndex::indexPath(args[0]) << "\n";
    return 0;
}

int candidatesCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("candidates");
    const auto list = MailIndex::candidates(MailIndex::standardizedRoot(args[0]) + "/");
    if (!list) {
        std::cout << "null\n";
        return 1;
    }
    std::cout << "{\"paths\":"
              << jsonList(list->paths, [](const std::string& p) { return json(p); })
              << ",\"rejected\":" << list->rejected << "}\n";
    return 0;
}

int indexCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("index");
    const MailIndex::BuildResult r =
        MailIndex::build(args[0], {}, [](std::int64_t d, std::int64_t t) {
            std::cout << "progress " << d << "/" << t << "\n";
        });
    std::cout << "{\"indexed\":" << r.indexed << ",\"skipped\":" << r.skipped
              << ",\"removed\":" << r.removed << ",\"failed\":" << r.failed
              << ",\"cancelled\":" << (r.cancelled ? "true" : "false") << "}\n";
    return 0;
}

int searchCommand(const Args& args) {
    const Args pos = mailtool::positional(args, {"--limit"});
    if (pos.size() != 2) return mailtool::usageError("search");
    const auto hits = MailIndex::search(pos[0], pos[1], std::nullopt, number(args, "--limit", 200));
    std::cout << jsonList(hits, [](const MailIndex::Hit& h) {
        return "{\"path\":" + json(h.path) + ",\"subject\":" + json(h.subject) +
               ",\"from\":" + json(h.from) + ",\"date\":" + json(h.date) +
               ",\"folder\":" + json(h.folder) + ",\"snippet\":" + json(h.snippet) + "}";
    }) << "\n";
    return 0;
}

int rowsCommand(const Args& args) {
    const Args pos = mailtool::positional(args, filterFlags);
    if (pos.empty() || pos.size() > 2) return mailtool::usageError("rows");
    const auto rows = MailIndex::rows(pos[0], pos.size() > 1 ? pos[1] : "", filterOf(args),
                                      number(args, "--offset", 0), number(args, "--limit", 200));
    std::cout << jsonList(rows, [](const MailIndex::Row& r) {
        return "{\"path\":" + json(r.path) + ",\"subject\":" + json(r.subject) +
               ",\"from\":" + json(r.from) + ",\"to\":" + json(r.to) + ",\"date\":" + json(r.date) +
               ",\"ts\":" + json(r.ts) + ",\"folder\":" + json(r.folder) +
               ",\"attachments\":" + std::to_string(r.attachments) +
               ",\"snippet\":" + json(r.snippet) + "}";
    }) << "\n";
    return 0;
}

int countCommand(const Args& args) {
    const Args pos = mailtool::positional(args, filterFlags);
    if (pos.empty() || pos.size() > 2) return mailtool::usageError("count");
    const auto n = MailIndex::count(pos[0], pos.size() > 1 ? pos[1] : "", filterOf(args));
    if (!n) {
        std::cout << "null\n";
        return 1;
    }
    std::cout << *n << "\n";
    return 0;
}

int statsCommand(const Args& args) {
    if (args.size() != 1) return mailtool::usageError("stats");
    const auto s = MailIndex::stats(args[0]);
    if (!s) {
        std::cout << "null\n";
        return 1;
    }
    std::cout << "{\"count\":" << s->count << ",\"withAttachments\":" << s->withAttachments
              << ",\"bytes\":" << s->bytes << ",\"oldest\":" << json(s->oldest)
              << ",\"newest\":" << json(s->newest) << ",\"folders\":"
              << jsonList(s->folders,
                          [](const MailIndex::FolderCount& f) {
                              return "{\"folder\":" + json(f.folder) +
                                     ",\"count\":" + std::to_string(f.count) + "}";
                          })
              << "}\n";
    return 0;
}

// A number option that does not parse is a usage error, not a crash.
template <int (*Run)(const Args&)> int guarded(const Args& args) {
    try {
        return Run(args);
    } catch (const std::logic_error&) {
        std::cerr << "dovane-mailtool: not a number\n";
        return 2;
    }
}

const bool added =
    mailtool::add(
        {"index-path", "ROOT", "the index file of an export folder", &indexPathCommand}) &&
    mailtool::add(
        {"candidates", "ROOT", "the message files the index would hold", &candidatesCommand}) &&
    mailtool::add({"index", "ROOT", "brings the index of an export up to date", &indexCommand}) &&
    mailtool::add(
        {"search", "ROOT QUERY [--limit N]", "ranked search hits", &guarded<searchCommand>}) &&
    mailtool::add(
        {"rows",
         "ROOT [QUERY] [--folder F] [--from TS] [--to TS] [--attachments] [--offset N] [--limit N]",
         "a page of the archive list", &guarded<rowsCommand>}) &&
    mailtool::add({"count", "ROOT [QUERY] [--folder F] [--from TS] [--to TS] [--attachments]",
                   "the number of matching messages", &guarded<countCommand>}) &&
    mailtool::add({"stats", "ROOT", "the totals of an index", &statsCommand});

} // namespace
