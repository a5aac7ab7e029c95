#pragma once
#include <QString>

#include <optional>

// The "OK" answer of the engine's export modes: TAB-separated, "OK" first. A missing field, or
// one that is not a decimal integer, counts as 0 (a flag as not set).
struct ExportAnswer {
    int fields = 0; // how many fields the answer has, "OK" included
    int n = 0;      // messages saved
    int errs = 0;   // messages the engine could not save
    int partialDl = 0;
    int scopeTotal = 0;
    int abortCode = 0;              // non-zero after repeated save refusals
    bool paused = false;            // the engine paused the run
    std::optional<QString> saves;   // saves through the mail client in this run, as written
    std::optional<QString> blocked; // "1" when the client stopped accepting saves
    std::optional<QString> method;  // the save method word
    bool clientClosed = false;      // the client was closed during the run

    // The answer's fields; meaningful only for an output starting with "OK".
    static ExportAnswer parse(const QString& output);
    // Field 8 as a number when it is a decimal integer of at least 1.
    std::optional<int> savesSpent() const;
};
