/*
 * Adds the install prefix to the base setup, environment variables first.
 */
#include "tests/support/TestHome.h"

#include "platform/Install.h"

namespace testing_support {

void initProcess() {
    initBase();
    platform::setInstallPrefix(buildDir());
}

} // namespace testing_support
