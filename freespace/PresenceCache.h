#pragma once
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

namespace Cleanup {

// What the mail client said about which messages it still holds, shared between the checks that
// run off the main thread. An answer that a message is present goes stale after `ttl` seconds;
// one that it is gone stays until reset() or a later answer that it is present. Memory only.
class PresenceCache {
public:
    explicit PresenceCache(double ttl = 600) : ttl_(ttl) {}

    double ttl() const { return ttl_; }
    // True unless the message is known gone, or known present for less than ttl (a time in the
    // future counts as fresh).
    bool needsCheck(const QString& id, const QDateTime& now) const;
    // Each asked id becomes present at `now` when `still` holds it, gone otherwise; ids of
    // `still` that were not asked are ignored.
    void record(const QSet<QString>& still, const QStringList& asked, const QDateTime& now);
    bool isGone(const QString& id) const;
    void reset();

private:
    bool needsCheckLocked(const QString& key, const QDateTime& now) const;

    const double ttl_;
    mutable std::mutex lock_;
    QSet<QString> gone_;
    QHash<QString, QDateTime> present_;
};

} // namespace Cleanup
