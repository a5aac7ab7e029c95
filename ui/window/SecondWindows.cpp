/*
 * One registry shared by all callers, built on the first call with both places empty.
 */
#include "ui/window/SecondWindows.h"

namespace Ui {

SecondWindows& secondWindows() {
    static SecondWindows windows;
    return windows;
}

} // namespace Ui
