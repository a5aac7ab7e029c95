/*
 * Keeps one process-wide hook behind an atomic flag, so that without a hook a check costs one load
 * and builds no string.
 */
#include "mail/IndexFaults.h"

#include <atomic>
#include <string>

namespace MailIndex::faults {
namespace {

std::atomic<bool> active{false};

Hook& hook() {
    static Hook value;
    return value;
}

} // namespace

void set(Hook h) {
    // The flag drops before the hook is replaced and rises only if the new one is not empty.
    active.store(false, std::memory_order_release);
    hook() = std::move(h);
    active.store(static_cast<bool>(hook()), std::memory_order_release);
}

int check(std::string_view kind, std::string_view what) {
    if (!active.load(std::memory_order_acquire)) return 0;
    std::string point(kind);
    if (!what.empty()) point.append(":").append(what);
    return hook()(point);
}

} // namespace MailIndex::faults
