/*
 * Keeps one process-wide list of stop flags behind a single mutex; begin and end edit it, while
 * stopAll raises the flags from a snapshot.
 */
#include "freespace/RestoreActivity.h"

#include <QList>

#include <mutex>

namespace RestoreActivity {
namespace {

std::mutex& lock() {
    static std::mutex m;
    return m;
}

QList<Flag>& flags() {
    static QList<Flag> list;
    return list;
}

} // namespace

void begin(const Flag& flag) {
    const std::lock_guard<std::mutex> hold(lock());
    flags().append(flag);
}

void end(const Flag& flag) {
    const std::lock_guard<std::mutex> hold(lock());
    flags().removeAll(flag);
}

bool isActive() {
    const std::lock_guard<std::mutex> hold(lock());
    return !flags().isEmpty();
}

void stopAll() {
    // The copied shared pointers keep each flag alive even if end drops its entry before set is
    // called.
    QList<Flag> copy;
    {
        const std::lock_guard<std::mutex> hold(lock());
        copy = flags();
    }
    // No flag's lock is taken while the list's is held.
    for (const Flag& flag : copy)
        flag->set();
}

} // namespace RestoreActivity
