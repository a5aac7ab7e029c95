#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/CleanupPlan.h"
#include "freespace/PresenceCache.h"

#include <QHash>
#include <QStringList>

#include <functional>

// One plan over every known export, in which each mail-client message occurs at most once and
// the ledgers of all exports count; and leaving out what the mail client no longer holds.
namespace Cleanup {

// What a planned export holds: the messages its metadata lists, and how many of them an earlier
// run took out of the mail client (their newest ledger row, in any export, says so).
struct Held {
    int messages = 0;
    int removed = 0;
    bool operator==(const Held&) const = default;
};

struct MultiPlan {
    Plan plan;
    QHash<QString, QString> rootOf; // eligible mail-client id (NFC) -> the root it was planned from
    QStringList legacyRoots;        // given roots without MANIFEST-META.csv: not planned
    QStringList roots;              // given roots with it: planned, in the given order
    QStringList unreadableLedgers;  // planned roots whose DELETED.csv cannot be read: none eligible
    QStringList readOnlyRoots;      // planned roots that cannot be written: none eligible
    QHash<QString, Held> held;      // planned root -> what it holds
    bool operator==(const MultiPlan&) const = default;
};

// Plans every root with metadata (arguments as for plan()). A message belongs to the first
// export whose metadata lists it: copies in later exports are left out altogether. The newest
// ledger row of a message across all exports (by its time text) excludes it as already
// deleted. Progress counts metadata entries over all roots.
MultiPlan planAll(const QStringList& roots, const Filters& filters, const QDateTime& now,
                  bool rehash, const std::optional<QSet<QString>>& allowedAccounts = std::nullopt,
                  bool trustUntouched = false, const Progress& progress = {});

// The plan with the candidates the cache holds as gone moved to `excluded` as not-in-outlook.
Plan excludeGone(const Plan& plan, const PresenceCache& cache);

struct Presence {
    Plan plan;
    bool complete = false; // every id the cache could not answer was asked and answered
};

// Asks the mail client, `batch` ids at a time and as many questions at once as the gateway
// takes, about the eligible candidates the cache cannot answer, records the answers in question
// order, and excludes what is gone. Asks no further question once `shouldContinue` says so, and
// records nothing from the first question left without an answer on (complete false in both
// cases); what was learned before stays. No question is still being asked when it returns.
Presence dropMissing(const Plan& plan, OutlookGateway& gateway, PresenceCache& cache,
                     qsizetype batch = 40, const Progress& progress = {},
                     const std::function<void()>& batchDone = {},
                     const std::function<bool()>& shouldContinue = {});

} // namespace Cleanup
