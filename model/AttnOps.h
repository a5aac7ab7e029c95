#pragma once
#include <QString>

#include <functional>

class Model;

// What each button of the attention list starts on the model. An operation that is not built
// yet stays empty and its item shows no button; wiring one is one entry in attnOps().
struct AttnOps {
    using Op = std::function<void(Model&)>;
    Op continuePaused;     // "paused": the paused export's screen
    Op confirmOrphans;     // "orphans": the temporary copies left on disk
    Op recoverInterrupted; // "recover": an interrupted labeling run
    Op resume;             // "pending": labels not yet applied
    Op resaveSchedule;     // "stale": an agent that starts another executable
    std::function<void(Model&, const QString& label)> removeMonitored; // a folder gone or moved
    Op scanNow;         // "noscan": a scan that returns to the ready step
    Op startExport;     // the last export's problems: export again,
    Op ignoreExport;    // ... leave it be,
    Op relocateExport;  // ... point to its new place,
    Op verifyExportNow; // ... or check it in full
};

// The operations the real model offers.
const AttnOps& attnOps();
