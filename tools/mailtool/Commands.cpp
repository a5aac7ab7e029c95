/*
 * Holds the tool's command table and the helpers its commands share for reading arguments,
 * checking paths and reporting errors. Commands register themselves during static initialisation.
 * Number helpers throw on bad text, while the path checks return the fault as text, empty when
 * there is none. Exit status 2 means wrong usage and 1 a failure.
 */
#include "tools/mailtool/Commands.h"
#include "tools/mailtool/Output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>

namespace mailtool {

namespace {
std::vector<Command>& table() {
    // A static inside the function is built on first use, so commands in other source files can
    // register whatever order their initialisers run in.
    static std::vector<Command> t;
    return t;
}
} // namespace

bool add(const Command& command) {
    // The constant true lets a call initialise a static and be chained with &&.
    table().push_back(command);
    return true;
}

const std::vector<Command>& commands() {
    return table();
}

std::string readStdin() {
    std::ios::sync_with_stdio(false);
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

// Takes whatever follows the first occurrence, even another flag. A flag in last place gives the
// same empty string as an absent one; hasFlag tells them apart.
std::string option(const Args& args, std::string_view flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end() || std::next(it) == args.end()) return {};
    return *std::next(it);
}

bool hasFlag(const Args& args, std::string_view flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

// With "--limit" listed, "ROOT --limit 5 word" gives ROOT and word. A flag that is not listed is
// dropped alone, and what follows it is kept.
Args positional(const Args& args, const std::vector<std::string_view>& flagsWithValue) {
    Args out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::find(flagsWithValue.begin(), flagsWithValue.end(), args[i]) !=
            flagsWithValue.end())
            ++i;
        else if (!args[i].starts_with("--"))
            out.push_back(args[i]);
    }
    return out;
}

int usageError(std::string_view command) {
    for (const auto& c : commands())
        if (c.name == command)
            std::cerr << "usage: dovane-mailtool " << c.name << " " << c.usage << "\n";
    return 2;
}

std::int64_t integer(const std::string& text, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    // from_chars takes no leading plus, so it is skipped here; a lone "+" stays and fails.
    const char* begin = text.data() + (text.starts_with('+') && text.size() > 1 ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || at != end || value < min || value > max) throw BadNumber{text};
    return value;
}

double real(const std::string& text) {
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it. It also accepts "inf" and "nan",
    // which the finite check turns away.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE ||
        !std::isfinite(value))
        throw BadNumber{text};
    return value;
}

int failure(std::string_view what, std::string_view cause) {
    std::cerr << "dovane-mailtool: " << shown(what) << ": " << shown(cause) << "\n";
    return 1;
}

std::string fileFault(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as not a regular file. folderFault
    // uses stat and accepts a link to a folder.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such file" : "unreadable";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return "unreadable";
    return {};
}

std::string folderFault(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "no such folder";
    if (!S_ISDIR(st.st_mode)) return "not a folder";
    return {};
}

} // namespace mailtool
