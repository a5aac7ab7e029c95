#pragma once
#include <QString>

// What the engine reports in remove-label.out after merging or removing a label: the last line
// "OK" TAB changed TAB (unused) TAB failed of four or more fields. Counts that do not read are 0.
struct LabelOutcome {
    bool found = false; // an "OK" line was there
    qint64 changed = 0;
    qint64 failed = 0;

    bool complete() const { return found && failed == 0; }

    // A missing or unreadable file has no "OK" line.
    static LabelOutcome read(const QString& path);
    static LabelOutcome parse(const QString& text);
};
