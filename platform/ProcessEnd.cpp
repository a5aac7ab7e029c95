/*
 * Ends the process with _exit, running no exit handlers or static destructors.
 */
#include "platform/ProcessEnd.h"

#include <unistd.h>

namespace platform {

void ImmediateEnd::now(int status) {
    ::_exit(status);
}

} // namespace platform
