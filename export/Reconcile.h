#pragma once
#include "platform/Injectable.h"

#include <QString>

#include <memory>

// Bringing a staging folder and the engine's registry of saved messages back into agreement.
namespace Reconcile {

// What a reconciliation found and did.
struct Report {
    int keys = 0;
    int valid = 0;
    int reverted = 0;
    int quarantined = 0;
    int adopted = 0;
    int foreign = 0;
    int duplicates = 0;
    int conflicts = 0;
    int partRemoved = 0;
    int tornLines = 0;
    int tornNames = 0;
    bool dryRun = false;

    // One line of counts for the log.
    QString summary() const;
};

// The reconciliation itself; replaceable so tests see what was asked.
class Reconciler {
public:
    virtual ~Reconciler() = default;
    // With `dryRun` only counts and changes nothing on disk. Blocking; never on the main thread.
    virtual Report run(const QString& stagingRoot, bool byCat, bool dryRun) = 0;
};

// Until a reconciler is installed, nothing is reconciled and run() reports nothing.
void install(std::shared_ptr<Reconciler> reconciler);
std::shared_ptr<Reconciler> installed();

} // namespace Reconcile
