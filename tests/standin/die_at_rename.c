// Preloaded into the engine by crash tests (LD_PRELOAD): the process dies by SIGKILL when it is
// about to rename a file onto a path ending with DOVANE_DIE_AT_RENAME, as a kill at that moment
// would, with the file it was renaming written and left where it is.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

int rename(const char* from, const char* to) {
    const char* target = getenv("DOVANE_DIE_AT_RENAME");
    if (target && *target && to) {
        const size_t length = strlen(to), suffix = strlen(target);
        if (length >= suffix && strcmp(to + length - suffix, target) == 0) raise(SIGKILL);
    }
    int (*real)(const char*, const char*) =
        (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return real ? real(from, to) : -1;
}
