#include "tools/mailtool/Commands.h"

#include <algorithm>
#include <iostream>
#include <iterator>

namespace mailtool {

namespace {
std::vector<Command>& table() {
    static std::vector<Command> t;
    return t;
}
} // namespace

bool add(const Command& command) {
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

std::string option(const Args& args, std::string_view flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end() || std::next(it) == args.end()) return {};
    return *std::next(it);
}

bool hasFlag(const Args& args, std::string_view flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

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

} // namespace mailtool
