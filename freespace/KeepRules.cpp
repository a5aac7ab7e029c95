#include "freespace/CleanupFields.h"
#include "freespace/CleanupPlan.h"
#include "freespace/CleanupText.h"

namespace Cleanup {

std::optional<Reason> keepReason(const Meta& meta, const Filters& filters, const QDateTime& now) {
    if (filters.excludeUnread && !meta.isRead) return Reason::unread;
    if (filters.excludeFlagged && meta.flag == 1) return Reason::flagged;
    if (filters.minAgeDays < 1) return std::nullopt;
    const std::optional<QDateTime> received = parseStamp(meta.received);
    if (!received) return std::nullopt; // an unreadable date never keeps a message
    const double age = double(received->msecsTo(now)) / 1000.0;
    if (age < double(filters.minAgeDays) * 86400.0) return Reason::tooRecent;
    return std::nullopt;
}

KeepTest::KeepTest(const Filters& filters, const QDateTime& now) : filters_(filters), now_(now) {
    // Two days short of the limit: no change of a time zone's offset comes near a day, so every
    // valid received text below this lies before the limit, and every other text never counts
    // as recent either.
    if (filters.minAgeDays >= 1)
        clearlyOlder_ = stamp(now.addSecs(-qint64(filters.minAgeDays) * 86400 - 2 * 86400));
}

std::optional<Reason> KeepTest::reason(const Meta& meta) const {
    if (filters_.excludeUnread && !meta.isRead) return Reason::unread;
    if (filters_.excludeFlagged && meta.flag == 1) return Reason::flagged;
    if (filters_.minAgeDays < 1 || meta.received < clearlyOlder_) return std::nullopt;
    return keepReason(meta, filters_, now_);
}

Plan applyKeep(const Plan& plan, const Filters& filters, const QDateTime& now) {
    const KeepTest keep(filters, now);
    Plan out;
    out.excluded = plan.excluded;
    for (const Candidate& c : plan.eligible) {
        if (const std::optional<Reason> reason = keep.reason(c.meta))
            out.excluded.append({c.meta.path, *reason});
        else
            out.eligible.append(c);
    }
    return out;
}

Plan restrictAccounts(const Plan& plan, const std::optional<QSet<QString>>& allowed) {
    if (!allowed) return plan;
    QSet<QString> names;
    for (const QString& name : *allowed)
        names.insert(nfc(name));
    Plan out;
    out.excluded = plan.excluded;
    for (const Candidate& c : plan.eligible) {
        if (names.contains(nfc(c.meta.account)))
            out.eligible.append(c);
        else
            out.excluded.append({c.meta.path, Reason::unsupportedAccount});
    }
    return out;
}

} // namespace Cleanup
