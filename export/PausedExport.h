#pragma once
#include "export/FinishState.h"

#include <QString>
#include <QStringList>

#include <optional>

// The record of an export in progress or paused, kept as JSON under the setting "pausedExport"
// so that an export survives a restart.
struct PausedExport {
    QString name; // "Dovane-Export_yyyy-MM-dd_HHmm[_label]"
    QString stagingRoot;
    bool byCat = false; // by label rather than by folder
    int year = 0;       // first year; 0: all years
    QString destId;
    QString destPath;
    bool zip = false;
    QStringList exportedFids;
    int n = 0; // messages saved so far
    int errs = 0;
    int partialDl = 0;
    int scopeTotal = 0;
    double outlookLaunch = 0; // seconds since 1970; 0: not known
    std::optional<bool> blocked;
    std::optional<QString> phase; // "running" or "finalizing"; none once paused in order
    std::optional<int> finalAbort;
    std::optional<QString> reason; // why it is paused
    bool quit = false;             // it stopped because the user quit the program
    std::optional<int> yearTo;
    QStringList accounts;              // the chosen folders' accounts, for the record of the export
    std::optional<FinishState> finish; // set once finishing has judged the messages

    // Whether the export already carries its final name, so nothing of it waits in staging.
    bool pastRename() const;

    bool operator==(const PausedExport&) const = default;

    // The stored record; none when there is none, it does not decode, or its staging folder is
    // not one of ours, is a link, or is gone (unless finishing got past the rename).
    // Never asks the destination, so it stays quick whatever volume the export is on.
    static std::optional<PausedExport> load();
    // Stores the record; an unencodable record leaves the previous value and gives false.
    bool save() const;

    // The engine's year-range argument: "first:last", "0:0" for all years.
    QString rangeText() const;

    QByteArray toJson() const;
    static std::optional<PausedExport> fromJson(const QByteArray& json);
};
