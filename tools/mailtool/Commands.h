// The command table of dovane-mailtool. A source file adds a command with one line, under a name
// of its own (the tool's files are compiled together):
//   static const bool fooCommandsAdded = mailtool::add({"name", "ARGS", "what it does", &run});
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace mailtool {

using Args = std::vector<std::string>;

struct Command {
    std::string_view name;
    std::string_view usage; // arguments after the name
    std::string_view summary;
    int (*run)(const Args& args); // exit status; args exclude the command name
};

bool add(const Command& command);
const std::vector<Command>& commands();

std::string readStdin();
// The value after `flag` in args ("--charset X"), or empty.
std::string option(const Args& args, std::string_view flag);
bool hasFlag(const Args& args, std::string_view flag);
// Arguments that are neither flags nor flag values.
Args positional(const Args& args, const std::vector<std::string_view>& flagsWithValue);
int usageError(std::string_view command);

// A number argument that is none: the command's usage is printed and the tool exits with 2.
struct BadNumber {
    std::string text;
};
// A whole decimal number within [min, max]; throws BadNumber otherwise.
std::int64_t integer(const std::string& text,
                     std::int64_t min = std::numeric_limits<std::int64_t>::min(),
                     std::int64_t max = std::numeric_limits<std::int64_t>::max());
// A finite decimal number; throws BadNumber otherwise.
double real(const std::string& text);

// Prints "dovane-mailtool: WHAT: CAUSE" on standard error; returns 1.
int failure(std::string_view what, std::string_view cause);
// Why a file cannot be read: "no such file", "not a regular file", "unreadable"; empty when it
// can.
std::string fileFault(const std::string& path);
// Why a folder argument is unusable: "no such folder", "not a folder"; empty when usable.
std::string folderFault(const std::string& path);

} // namespace mailtool
