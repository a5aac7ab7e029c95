/*
 * Sets the kernel's child-subreaper flag for the calling process through prctl.
 */
#include "platform/Subreaper.h"

#include <sys/prctl.h>

namespace platform {

bool becomeSubreaper() {
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

} // namespace platform
