/*
 * Holds the latest answer for each message under its normalized id, either in a gone set or in a
 * map of present times. record() moves an id from one to the other, so it is never in both, and
 * one mutex keeps readers from seeing it halfway.
 */
#include "freespace/PresenceCache.h"

#include "freespace/CleanupText.h"

namespace Cleanup {

// The caller must already hold lock_: std::mutex is not recursive, so locking here again would
// hang.
bool PresenceCache::needsCheckLocked(const QString& key, const QDateTime& now) const {
    if (gone_.contains(key)) return false;
    const auto seen = present_.constFind(key);
    // With ttl 600, an answer 599.9 seconds old still stands; at exactly 600 it is asked again.
    return seen == present_.constEnd() || double(seen->msecsTo(now)) / 1000.0 >= ttl_;
}

bool PresenceCache::needsCheck(const QString& id, const QDateTime& now) const {
    const QString key = nfc(id);
    std::lock_guard guard(lock_);
    return needsCheckLocked(key, now);
}

void PresenceCache::record(const QSet<QString>& still, const QStringList& asked,
                           const QDateTime& now) {
    QSet<QString> held;
    for (const QString& id : still)
        held.insert(nfc(id));
    std::lock_guard guard(lock_);
    for (const QString& id : asked) {
        const QString key = nfc(id);
        if (held.contains(key)) {
            present_.insert(key, now);
            gone_.remove(key);
        } else {
            gone_.insert(key);
            present_.remove(key);
        }
    }
}

bool PresenceCache::isGone(const QString& id) const {
    const QString key = nfc(id);
    std::lock_guard guard(lock_);
    return gone_.contains(key);
}

void PresenceCache::reset() {
    std::lock_guard guard(lock_);
    gone_.clear();
    present_.clear();
}

} // namespace Cleanup
