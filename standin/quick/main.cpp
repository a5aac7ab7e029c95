// The engine as the program starts it: "osascript SCRIPT MODE ARGUMENTS...". Questions of
// whether messages still exist are asked by the thousand, so this front answers them without
// loading Qt; every other run becomes the whole engine in the same process (same pid, same
// command line), so run.lock, signals and the program's liveness checks see one engine.
#include "standin/quick/QuickCheck.h"

#include <climits>
#include <string>
#include <unistd.h>

namespace {

void say(const char* text) {
    for (std::string_view left(text); !left.empty();) {
        const ssize_t n = ::write(2, left.data(), left.size());
        if (n <= 0) return;
        left.remove_prefix(size_t(n));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Like the script runner, refuse to start without a readable script: nothing on stdout.
    if (argc < 2 || ::access(argv[1], R_OK) != 0) {
        say("osascript: no readable engine script\n");
        return 1;
    }
    if (QuickCheck::answer(argc, argv)) return 0;
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string engine(self, size_t(n));
        engine = engine.substr(0, engine.rfind('/') + 1) + "osascript-engine";
        ::execv(engine.c_str(), argv);
    }
    say("osascript: the engine cannot be started\n");
    return 1;
}
