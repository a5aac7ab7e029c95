#pragma once
#include "export/Dest.h"
#include "export/FinishState.h"
#include "model/ExportResult.h"

#include <QString>

#include <functional>
#include <optional>

// The background work of finishing an export: check 1 over the staged messages, the summary
// files, the archive when one is due, then the copy to the destination and check 2.
namespace FinishExport {

struct Args {
    QString stagingRoot; // ends with "/"
    QString name;        // the export folder's name
    int expected = 0;    // messages the engine reported saved
    int engineErrors = 0;
    int partialDownloads = 0;
    int scopeTotal = 0;
    int abortCode = 0;
    Dest dest;
    bool zip = false;
    // How far an earlier attempt got, when it got past the checks.
    std::optional<FinishState> finish;
};

// Where the work reports; both may be called from any thread.
struct Hooks {
    std::function<void(const QString& phaseKey, std::optional<double> progress)> phase;
    std::function<void(double)> progress;
    // The free bytes of a volume; the platform's answer unless a test fills the disk.
    std::function<std::optional<qint64>(const QString&)> freeBytes;
    // Stores how far finishing got, before the step it names is taken; false when it could not
    // be stored (the step is then not taken).
    std::function<bool(const FinishState&)> note;
};

// Messages of the scope neither saved nor reported.
int unaccounted(int scopeTotal, int saved, int engineErrors, int partialDownloads, int abortCode);
// Whether check 1 found the export whole.
bool clean(const ExportResult& result, int saved);
// Whether a cloud destination's paths would grow too long to copy as a folder.
bool cloudNeedsZip(const Dest& dest, const QString& name, int longestPath);

// Removes from staging what packing the export `name` left when it was cut short: the archive
// being made, under its temporary names. Gives how many files went. Blocking.
int dropUnfinishedPacking(const QString& name);

// Check 1's verdict in a result, as finishing records it before the rename.
FinishState judged(const ExportResult& result);

// The moments of an export run's start and of its finishing, in order, at which a stop of the
// program leaves a different state behind; a harness that stops the program at each of them
// watches them.
enum class Point {
    launching,      // the run's record is saved, its staging folder not yet made
    checking,       // check 1 has begun
    manifest,       // MANIFEST.csv is written
    packed,         // the zip is made and tested
    copying,        // the copy to the destination is under way
    verifying,      // check 2 has begun
    renaming,       // the final name is recorded, the rename not done
    renamed,        // the rename is done, not yet recorded
    unstaged,       // the staged copy is removed
    historyWritten, // the history line is written, the export lines not yet
    recordCleared,  // the paused record is cleared
};
// Calls `watcher` at each point, on the thread that reaches it; empty: nothing is called.
void watch(std::function<void(Point)> watcher);
void reached(Point point);

// Blocking; never on the main thread. With a recorded state past the checks it takes the next
// step from there; otherwise it checks the staged messages again (their verdicts come out the
// same: nothing else touches a staging folder once finishing began).
ExportResult run(const Args& args, const Hooks& hooks);

} // namespace FinishExport
