#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/CleanupPlan.h"
#include "freespace/CopyCheck.h"
#include "freespace/WriterLock.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Putting messages that free-space runs removed back into the mail client, each into the folder
// it came from: moved back while it still sits in Deleted Items, else imported from its
// verified exported copy. Nothing the mail client already holds is imported, and every message
// that is back gets a "restored" ledger row.
namespace Cleanup {

// One slice of rows checked before import.
struct RestorePlan {
    QList<LedgerRow> importList;    // copy intact, message not in the mail client
    QList<LedgerRow> skipDuplicate; // already there, or a Message-ID met earlier in the slice
    QList<Exclusion> problems;      // not in the manifest, or the copy fails the file check
};

struct RestoreOutcome {
    int imported = 0;
    int movedBack = 0;
    int skippedDuplicate = 0;
    QList<Exclusion> problems;
    QStringList notVerified; // paths whose outcome is uncertain
    bool stopped = false;    // the caller asked it to stop
    int left = 0;
    QStringList remaining; // paths not dealt with, in processing order
    // busy, missing, unreadableLedger: nothing was done. readOnly: the export could not be
    // written, so the restore went on without recording anything in it (see `unrecorded`).
    Blocked blocked = Blocked::none;
    // The mail client did not say which messages it already holds: importing ended there.
    bool unanswered = false;
    // Not imported: without a Message-ID or a received time nothing tells whether the message
    // is already back.
    QStringList unidentified;
    // Back in the mail client, but the ledger of the read-only export still calls them removed.
    int unrecorded = 0;
    bool operator==(const RestoreOutcome&) const = default;
};

// The rows of an outcome that could not be restored or whose restore is uncertain.
inline int troubles(const RestoreOutcome& o) {
    return int(o.problems.size() + o.notVerified.size() + o.unidentified.size());
}

struct RestoreProgress {
    enum class Phase { moving, importing };
    int done = 0;
    int total = 0;
    int imported = 0;
    int movedBack = 0;
    int skipped = 0;
    int problems = 0; // while importing: problems and uncertain rows so far
    Phase phase = Phase::moving;
    bool operator==(const RestoreProgress&) const = default;
};

// The key by which a message already in the mail client is recognised: its Message-ID, else
// "fp:" + received + "|" + subject.
QString identity(const Meta& meta);

// Appends a "restored" copy of each row (batch "R" and the date, the time of writing); true
// when the rows were written.
bool markRestored(const QString& root, const QList<LedgerRow>& rows);

// Checks one slice: each row's copy against MANIFEST.csv (hashed again), then whether
// `inOutlook` (identities the mail client holds) or an earlier row of the slice has it.
RestorePlan restorePlan(const QString& root, const QList<LedgerRow>& rows,
                        const QSet<QString>& inOutlook);
// The same against a manifest read once for the whole restore.
RestorePlan restorePlan(const CopyCheck& copies, const QList<LedgerRow>& rows,
                        const QSet<QString>& inOutlook);

using RestoreProgressFn = std::function<void(const RestoreProgress&)>;
using ShouldContinue = std::function<bool()>;

// Restores `rows` of the export `root` in slices of `chunk` (at least 1), sorted by account and
// folder: first what can move back from Deleted Items, then imports. It first settles what
// interrupted runs left in the export, asking `removals` about each such message; a row still
// "pending" after that may be in Deleted Items or in its folder, so it is neither moved nor
// imported but reported uncertain. Each row's state is the ledger's latest one (the rows may be
// older). MANIFEST.csv is read once, for the rows given. `shouldContinue` is asked before each
// slice; the rows not dealt with are in `remaining`, so calling again with them continues.
// Holds the export's writer lock: when another run holds it, the folder is gone or the ledger
// cannot be read, nothing is done and every row is left; a folder that cannot be written is
// restored into all the same, without its ledger. Runs on the caller's (background) thread and
// calls back there.
RestoreOutcome restore(const QString& root, const QList<LedgerRow>& rows, RestoreGateway& gateway,
                       OutlookGateway& removals, int chunk = 25,
                       const RestoreProgressFn& progress = {},
                       const ShouldContinue& shouldContinue = {});

} // namespace Cleanup
