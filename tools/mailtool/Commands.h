// The command table of dovane-mailtool. A source file adds a command with one line:
//   static const bool added = mailtool::add({"name", "ARGS", "what it does", &run});
#pragma once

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

} // namespace mailtool
