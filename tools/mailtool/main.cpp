// dovane-mailtool: the mail parser and the archive index from the command line, for
// developers and tests.
#include "tools/mailtool/Commands.h"
#include "tools/mailtool/Output.h"

#include <iostream>

// Runs the command whose name equals the first argument, passing it the arguments after that name;
// its result becomes the exit status. With no name or an unknown one, the list of commands goes to
// stderr and the status is 2.
int main(int argc, char** argv) {
    using namespace mailtool;
    if (argc >= 2) {
        std::string_view name = argv[1];
        for (const auto& command : commands())
            if (command.name == name) {
                try {
                    return command.run(Args(argv + 2, argv + argc));
                } catch (const BadNumber& bad) {
                    // The rejected text comes from the command line, so it is escaped before it
                    // reaches the terminal.
                    std::cerr << "dovane-mailtool: not a number: " << shown(bad.text) << "\n";
                    return usageError(name);
                }
            }
    }
    std::cerr << "usage: dovane-mailtool COMMAND ...\n";
    for (const auto& command : commands())
        std::cerr << "  " << command.name << " " << command.usage << "\n      " << command.summary
                  << "\n";
    return 2;
}
