#pragma once
#include <functional>
#include <string_view>

// Test seam of the archive index: every checked SQLite call (and the creation of the index
// file) asks the hook first. A non-zero answer is used as that call's result code instead of
// making the call. Points: "create", "open", "prepare:SQL", "exec:SQL", "step:SQL"; a step
// answered with 100 behaves as a row whose columns are all NULL.
namespace MailIndex::faults {

using Hook = std::function<int(std::string_view point)>;

// An empty hook removes it. Not for use while index operations run on other threads.
void set(Hook hook);

// The hook's answer for `point`, 0 when no hook is set.
int check(std::string_view kind, std::string_view what);

} // namespace MailIndex::faults
