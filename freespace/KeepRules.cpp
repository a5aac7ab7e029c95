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

Plan applyKeep(const Plan& plan, const Filters& filters, const QDateTime& now) {
    Plan out;
    out.excluded = plan.excluded;
    for (const Candidate& c : plan.eligible) {
        if (const std::optional<Reason> reason = keepReason(c.meta, filters, now))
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
