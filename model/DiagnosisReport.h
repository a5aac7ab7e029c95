#pragma once
#include "engine/AutomationAccess.h"
#include "foundation/History.h"

#include <QList>
#include <QString>

#include <optional>

// The plain-text diagnostics report: versions, the mail client's state, the schedule, the last
// labeling and export, the latest events and the recent error numbers, with personal data
// replaced. Its fixed texts are Romanian, as the logs are.
namespace DiagnosisReport {

// What the report says of the model, taken on the main thread so the text can be built on any,
// and of the system, read with the text.
struct Facts {
    QString build;   // "?" when unknown
    QString system;  // the system's name and version
    QString machine; // the hardware architecture
    bool outlookOpen = false;
    QString skipReason; // of the last automatic run
    AutomationAccess automation = AutomationAccess::unknown;
    std::optional<QString> updateLatest;
    QString schedule;     // already in words
    QString lastLabeling; // a stamp, may be empty
    QString exportLine;   // the last export in words
    int categories = 0;
    QList<HistoryEvent> events; // oldest first
};

// Fills in the build and the system. Reads system files: call it off the main thread.
void addSystem(Facts& facts);
// The kind of an export destination, never its path.
QString destKind(const QString& path);
// The line of one history event, or "" when its type is not reported.
QString eventText(const HistoryEvent& event);
// "-10004 × 1, -1728 × 2": the engine's error numbers in the last 300 lines of `runLog`, or ""
// when there are none.
QString engineErrors(const QString& runLog);
// The whole report, scrubbed. Reads codes.log and run.log: call it off the main thread.
QString build(const Facts& facts);

} // namespace DiagnosisReport
