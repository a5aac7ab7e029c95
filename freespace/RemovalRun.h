#pragma once
#include "freespace/CleanupGateways.h"
#include "freespace/CleanupOutcome.h"
#include "freespace/CleanupPlan.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The removal of one export's eligible messages from the mail client, in batches. Each batch is
// checked again (files, identity, a content sample) just before it goes, and written ahead:
// pending rows in DELETED.csv, read back, then "begin" and one "intent" per message in the
// write-ahead log, each synced, and only then the removal. Afterwards every message gets its
// final row and "result", and the batch its "end". A run cut short anywhere leaves what the
// recovery of interrupted runs needs to settle every message.
namespace Cleanup {

// A write-ahead failure; it ends the run before the mail client is touched for that batch.
struct RunError {
    enum Code { ledger = 1, ledgerVerify = 2, log = 3 };
    int code = ledger;
    QString description; // "ledger", "ledger-verify", or empty for the log

    static QString domain() { return QStringLiteral("Dovane.Cleanup"); }
    bool operator==(const RunError&) const = default;
};

// What a run did, and the error that ended it, if one did: the batches before the error keep
// their results (their messages moved, their counts, what may be purged).
struct Execution {
    Outcome outcome;
    std::optional<RunError> error;
};

// `kind` ("B" for removals), the local time as "yyyy-MM-ddTHHmmss", "-" and six upper-case hex
// digits of a new UUID.
QString newBatchId(QChar kind = u'B');

// Removes `candidates` (in that order; a repeated mail-client id is dropped) from the export at
// `root` (ending with "/") through `gateway`, `batchSize` messages a batch (below 2: one).
// `shouldContinue` is asked before each batch and again just before it is written ahead; `progress`
// hears (messages finished, distinct candidates) after each final row. The export's writer lock
// is taken before the first write and held to the end; when another run holds it, the run ends
// with the ledger error before writing anything for that batch. Runs on the caller's (background)
// thread.
Execution execute(const QString& root, const QList<Candidate>& candidates, OutlookGateway& gateway,
                  int batchSize = 50, bool sampling = true,
                  const std::function<bool()>& shouldContinue = {},
                  const std::function<void(int done, int total)>& progress = {});

} // namespace Cleanup
